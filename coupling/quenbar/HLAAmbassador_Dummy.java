package quenbar;

/**
 * The recording federate: a federation of its own, without other federates,
 * whose every change is written to the log file named at the join.
 */
public final class HLAAmbassador_Dummy extends Federate {
  private static final HLAAmbassador_Dummy INSTANCE = new HLAAmbassador_Dummy();

  private final FederationLog log = new FederationLog();

  private HLAAmbassador_Dummy() {}

  public static HLAAmbassador_Dummy getInstance() {
    return INSTANCE;
  }

  /** Joins and, when flag is not 0, starts the log in file (a "file://" prefix is dropped). */
  public int joinFederation(String file, String federation, int flag, double time) {
    if (joined) {
      return fail("Federate already joined", "joinFederation called twice");
    }
    if (!log.open(file, federation, flag != 0, time)) {
      return fail("Cannot open the log file", String.valueOf(log.failure()));
    }
    joined = true;
    logicalTime = time;
    return 0;
  }

  public LogFileMeta getLogFileMeta() {
    return log.meta;
  }

  public int[] getObjects(int classHandle) {
    if (!model.isClass(classHandle)) {
      fail("Unknown object class", "No class of handle " + classHandle);
      return null;
    }
    return objectsOf(classHandle);
  }

  /**
   * The visualisation export asks for a stop request on the handles 0, 0 (it
   * discovers no simulation manager): the recording federation never has one.
   */
  @Override
  public int[] getIntegerAttribute(int objectHandle, int attributeHandle) {
    if (objectHandle == 0 && attributeHandle == 0) {
      return new int[] {0};
    }
    return super.getIntegerAttribute(objectHandle, attributeHandle);
  }

  @Override
  void record(String line) {
    log.write(line);
  }
}
