package quenbar;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;

/**
 * The log file of a recording federate (format in README.md) and the meta
 * data that describe it. Each line is flushed at once: the analysis never
 * shuts the virtual machine down, so nothing may wait in a buffer at the end
 * of the run.
 */
final class FederationLog {
  static final long VERSION = 1;

  private Writer out;
  private IOException failure;
  final LogFileMeta meta = new LogFileMeta();
  private double lastAdvance;

  /** Opens (replacing) the log when record is set; false, with failure() set, when it cannot. */
  boolean open(String file, String federation, boolean record, double time) {
    String path = file.startsWith("file://") ? file.substring("file://".length()) : file;
    long now = System.currentTimeMillis();
    meta.version = VERSION;
    meta.startTime = now;
    meta.endTime = now;
    meta.nstep = 0;
    meta.dt = 0;
    meta.startTimeLogical = Math.round(time * 1.0e6);
    meta.federationName = federation;
    meta.sessionName = federation + "-" + now;
    String host = System.getenv("HOSTNAME");
    meta.logHostName = host == null || host.isEmpty() ? "localhost" : host;
    meta.logUserName = System.getProperty("user.name", "");
    meta.logFileName = path;
    lastAdvance = time;
    if (!record) {
      return true;
    }
    try {
      out = new BufferedWriter(new OutputStreamWriter(Files.newOutputStream(Paths.get(path)),
          StandardCharsets.UTF_8));
    } catch (IOException | RuntimeException e) {
      failure = e instanceof IOException ? (IOException) e : new IOException(e);
      return false;
    }
    write("quenbar-log " + VERSION);
    write("join " + Federate.quoted(federation) + " " + time);
    return true;
  }

  IOException failure() {
    return failure;
  }

  void write(String line) {
    meta.endTime = System.currentTimeMillis();
    if (line.startsWith("advance ")) {
      double time = Double.parseDouble(line.substring("advance ".length()));
      meta.nstep++;
      meta.dt = Math.round((time - lastAdvance) * 1.0e6);
      lastAdvance = time;
    }
    if (out == null) {
      return;
    }
    try {
      out.write(line);
      out.write('\n');
      out.flush();
      if (line.equals("resign")) {
        out.close();
        out = null;
      }
    } catch (IOException e) {
      // The log is lost from here on; the run goes on, as with a full disk.
      failure = e;
      out = null;
    }
  }
}
