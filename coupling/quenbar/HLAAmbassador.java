package quenbar;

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

  private HLAAmbassador() {}

  public static HLAAmbassador getInstance() {
    return INSTANCE;
  }

  public int joinFederation(String host, int port, String federation, String federate,
      double time) {
    return joined(time, "join " + quoted(host) + " " + port + " " + quoted(federation) + " "
        + quoted(federate) + " " + time);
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
