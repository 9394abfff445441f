package quenbar;

/**
 * The recording federate: a federation of its own, without other federates,
 * whose every change is written to the log file named at the join.
 */
public final class HLAAmbassador_Dummy extends Federate {
  private static final HLAAmbassador_Dummy INSTANCE = new HLAAmbassador_Dummy();

  private final FederationLog log = new FederationLog();
  /** Values of a stand-in object's attribute other than an integer one. */
  private static final int STAND_IN_VALUES = 6;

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
   * The recording federation has no other federates: an object of another
   * federate asked for by name is a stand-in of that name, discovered at the
   * first request (a discover line in the log). Its attributes read as zeros:
   * one integer for an integer attribute (the simulation manager's
   * stopRequested: no stop), six values for any other (a body's position,
   * velocity and acceleration: x, y, z and three angles).
   */
  @Override
  public int getObject(String name, int classHandle) {
    for (FederationObject o : objects.values()) {
      if (o.classHandle == classHandle && o.name.equals(name)) {
        return o.handle;
      }
    }
    if (!joined) {
      return fail("Federate not joined", "getObject before joinFederation");
    }
    int handle = discover(name, classHandle);
    if (handle < 0) {
      return handle;
    }
    for (ObjectModel.Attribute a : model.attributesOf(classHandle)) {
      Slot s = slot(handle, a.handle);
      s.values = newValues(a.type, a.type == ObjectModel.INTEGER ? 1 : STAND_IN_VALUES);
    }
    record("discover " + handle + " " + classHandle + " " + quoted(name));
    return handle;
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
