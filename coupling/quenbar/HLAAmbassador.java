package quenbar;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/**
 * The ambassador of a live federation. This library's federation is a
 * loopback inside the process: the federate is alone in it, other
 * federates' objects and values come from the static test hooks, and what the
 * federate publishes, registers and sends is kept as journal lines.
 */
public final class HLAAmbassador extends Federate {
  private static final HLAAmbassador INSTANCE = new HLAAmbassador();

  private final List<String> journal = new ArrayList<>();
  private Scenario scenario;
  private Writer log;
  private boolean logBroken;

  private HLAAmbassador() {}

  public static HLAAmbassador getInstance() {
    return INSTANCE;
  }

  public int joinFederation(String host, int port, String federation, String federate,
      double time) {
    String file = System.getenv("TENDRA_HLA_SCENARIO");
    Scenario read = null;
    if (file != null && !file.isEmpty() && !joined) {
      try {
        read = Scenario.read(file);
      } catch (IOException e) {
        return fail("Cannot read the scenario", String.valueOf(e.getMessage()));
      }
    }
    int r = joined(time, "join " + quoted(host) + " " + port + " " + quoted(federation) + " "
        + quoted(federate) + " " + time);
    if (r != 0 || read == null) {
      return r;
    }
    scenario = read;
    for (String[] o : scenario.objects) {
      int c = model.classHandle(o[1]);
      int handle = discover(o[0], c);
      if (handle < 0) {
        return handle;
      }
      record("discover " + handle + " " + c + " " + quoted(o[0]));
    }
    return scenarioValues(time);
  }

  /** The scenario's values due at the logical time. */
  private int scenarioValues(double time) {
    if (scenario == null) {
      return 0;
    }
    for (Scenario.Value v : scenario.values) {
      if (v.applied || v.time > time) {
        continue;
      }
      v.applied = true;
      int object = -1;
      for (FederationObject o : objects.values()) {
        if (!o.local && o.name.equals(v.object)) {
          object = o.handle;
        }
      }
      if (object < 0) {
        return fail("Scenario object not found", "No remote object '" + v.object + "'");
      }
      ObjectModel.Attribute a = model.attribute(objects.get(object).classHandle, v.attribute);
      if (a == null) {
        return fail("Scenario attribute not found",
            "Object '" + v.object + "' has no attribute '" + v.attribute + "'");
      }
      Object values;
      try {
        values = parsed(a.type, v.items);
      } catch (NumberFormatException e) {
        return fail("Scenario value not read", v.object + " " + v.attribute + ": " + e.getMessage());
      }
      int r = receive(object, a.handle, values, a.type, v.time);
      if (r != 0) {
        return r;
      }
      record("receive " + object + " " + a.handle + " " + v.time + " " + String.join(" ", v.items));
    }
    return 0;
  }

  private static Object parsed(int type, List<String> items) {
    int n = items.size();
    switch (type) {
      case ObjectModel.INTEGER: {
        int[] a = new int[n];
        for (int k = 0; k < n; k++) {
          a[k] = Integer.parseInt(items.get(k));
        }
        return a;
      }
      case ObjectModel.FLOAT: {
        float[] a = new float[n];
        for (int k = 0; k < n; k++) {
          a[k] = Float.parseFloat(items.get(k));
        }
        return a;
      }
      case ObjectModel.DOUBLE: {
        double[] a = new double[n];
        for (int k = 0; k < n; k++) {
          a[k] = Double.parseDouble(items.get(k));
        }
        return a;
      }
      default:
        return String.join(" ", items).toCharArray();
    }
  }

  @Override
  public int requestTimeAdvance(double time) {
    int r = super.requestTimeAdvance(time);
    return r != 0 ? r : scenarioValues(time);
  }

  /** The scenario's answer to an ownership request on the attribute, null without one. */
  private Integer ownershipAnswer(String verb, int objectHandle, int attributeHandle) {
    FederationObject o = objects.get(objectHandle);
    if (scenario == null || o == null) {
      return null;
    }
    ObjectModel.Attribute a = model.attribute(o.classHandle, attributeHandle);
    for (Scenario.Ownership w : scenario.ownership) {
      if (w.verb.equals(verb) && w.object.equals(o.name) && a != null
          && w.attribute.equals(a.name)) {
        return w.result;
      }
    }
    return null;
  }

  @Override
  public int divestAttributeOwnership(int objectHandle, int attributeHandle, int mode) {
    Integer answer = ownershipAnswer("divest", objectHandle, attributeHandle);
    if (answer == null || answer == 0) {
      return super.divestAttributeOwnership(objectHandle, attributeHandle, mode);
    }
    record("divest " + objectHandle + " " + attributeHandle + " " + mode + " refused " + answer);
    fail("Ownership not divested", "The scenario refuses the divestiture");
    return answer;
  }

  @Override
  public int acquireAttributeOwnership(int objectHandle, int attributeHandle, int mode) {
    Integer answer = ownershipAnswer("acquire", objectHandle, attributeHandle);
    if (answer == null || answer == 0) {
      return super.acquireAttributeOwnership(objectHandle, attributeHandle, mode);
    }
    record("acquire " + objectHandle + " " + attributeHandle + " " + mode + " refused " + answer);
    fail("Ownership not acquired", "The scenario refuses the acquisition");
    return answer;
  }

  public int[] getObjects(int classHandle) {
    if (!model.isClass(classHandle)) {
      fail("Unknown object class", "No class of handle " + classHandle);
      return null;
    }
    return objectsOf(classHandle);
  }

  @Override
  void record(String line) {
    journal.add(line);
    callLog(line);
  }

  /** The line also into the file TENDRA_HLA_LOG names, replaced at the first line, flushed. */
  private void callLog(String line) {
    if (logBroken) {
      return;
    }
    try {
      if (log == null) {
        String file = System.getenv("TENDRA_HLA_LOG");
        if (file == null || file.isEmpty()) {
          logBroken = true;
          return;
        }
        log = new BufferedWriter(new OutputStreamWriter(Files.newOutputStream(Paths.get(file)),
            StandardCharsets.UTF_8));
      }
      log.write(line);
      log.write('\n');
      log.flush();
    } catch (IOException | RuntimeException e) {
      logBroken = true;
    }
  }

  // Test hooks. They act on the single instance.

  /** Forgets every object, declaration, journal line and error text; leaves the federation. */
  public static void testReset() {
    HLAAmbassador a = INSTANCE;
    a.objects.clear();
    a.published.clear();
    a.subscribed.clear();
    a.journal.clear();
    a.joined = false;
    a.logicalTime = 0.0;
    a.nextObject = 1;
    a.errorMessage = "";
    a.detailedErrorMessage = "";
    a.scenario = null;
    a.journalValues = true;
  }

  /**
   * With false, update lines stop after the type and the count: a benchmark
   * then times the federate's sends, not the journal's formatting of every
   * value. testReset turns the values back on.
   */
  public static void testJournalValues(boolean on) {
    INSTANCE.journalValues = on;
  }

  /** The journal lines since the last call, each ended by a line feed. */
  public static String testJournal() {
    StringBuilder out = new StringBuilder();
    for (String line : INSTANCE.journal) {
      out.append(line).append('\n');
    }
    INSTANCE.journal.clear();
    return out.toString();
  }

  /** The object model's classes and attributes with their handles and type codes. */
  public static String testObjectModel() {
    return INSTANCE.model.dump();
  }

  /** Another federate's object of that name and class; its handle, or negative. */
  public static int testDiscoverObject(String name, int classHandle) {
    return INSTANCE.discover(name, classHandle);
  }

  public static int testReceiveIntegers(int object, int attribute, int[] values, double time) {
    return INSTANCE.receive(object, attribute, values.clone(), ObjectModel.INTEGER, time);
  }

  public static int testReceiveFloats(int object, int attribute, float[] values, double time) {
    return INSTANCE.receive(object, attribute, values.clone(), ObjectModel.FLOAT, time);
  }

  public static int testReceiveDoubles(int object, int attribute, double[] values, double time) {
    return INSTANCE.receive(object, attribute, values.clone(), ObjectModel.DOUBLE, time);
  }

  public static int testReceiveCharacters(int object, int attribute, String values,
      double time) {
    return INSTANCE.receive(object, attribute, values.toCharArray(), ObjectModel.CHARACTER,
        time);
  }

  /** Sets the texts that getErrorMessage and getDetailedErrorMessage give (null allowed). */
  public static void testSetErrorTexts(String message, String detail) {
    INSTANCE.errorMessage = message;
    INSTANCE.detailedErrorMessage = detail;
  }
}
