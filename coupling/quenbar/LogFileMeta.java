package quenbar;

/**
 * What a recording federate tells about its log: the format version, the
 * wall-clock start and end in milliseconds since 1970, the number of time
 * advances, the last advance and the logical start time in microseconds, and
 * the names.
 */
public final class LogFileMeta {
  public long version;
  public long startTime;
  public long endTime;
  public long nstep;
  public long dt;
  public long startTimeLogical;
  public String federationName;
  public String sessionName;
  public String logHostName;
  public String logUserName;
  public String logFileName;
}
