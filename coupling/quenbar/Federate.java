package quenbar;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The in-process federation both ambassadors share: the object model, the
 * objects with one value array per attribute, update flags and times,
 * ownership and the logical time. Every call that changes the federation is
 * written as one line through record() (the line formats are in README.md).
 * Results follow the bridge's rules: a handle, size or flag is 0 or more, any
 * other int result is 0 on success; a failure gives a negative result and
 * leaves its texts for getErrorMessage and getDetailedErrorMessage.
 */
abstract class Federate {
  /** The value of one attribute of one object. */
  static final class Slot {
    final ObjectModel.Attribute attribute;
    Object values;
    boolean received;
    boolean pending;
    double updateTime = -1.0;
    boolean owned;

    Slot(ObjectModel.Attribute attribute, boolean owned) {
      this.attribute = attribute;
      this.owned = owned;
    }

    int size() {
      return values == null ? -1 : java.lang.reflect.Array.getLength(values);
    }
  }

  static final class FederationObject {
    final int handle;
    final int classHandle;
    final String name;
    final boolean local;
    final Map<Integer, Slot> slots = new LinkedHashMap<>();

    FederationObject(int handle, int classHandle, String name, boolean local) {
      this.handle = handle;
      this.classHandle = classHandle;
      this.name = name;
      this.local = local;
    }
  }

  final ObjectModel model = new ObjectModel();
  final Map<Integer, FederationObject> objects = new LinkedHashMap<>();
  final Map<Integer, Integer> published = new LinkedHashMap<>();
  final Map<Integer, Integer> subscribed = new LinkedHashMap<>();
  boolean joined;
  double logicalTime;
  /** Whether an update line carries the values or stops after their count. */
  boolean journalValues = true;
  int nextObject = 1;
  String errorMessage = "";
  String detailedErrorMessage = "";

  /** Writes one line of the federation's journal. */
  abstract void record(String line);

  int fail(String message, String detail) {
    errorMessage = message;
    detailedErrorMessage = detail;
    return -1;
  }

  static String quoted(String text) {
    return '"' + text + '"';
  }

  int joined(double time, String line) {
    if (joined) {
      return fail("Federate already joined", "joinFederation called twice");
    }
    joined = true;
    logicalTime = time;
    record(line);
    return 0;
  }

  public double getLogicalTime() {
    return logicalTime;
  }

  public int synchronizationPointAchieved(String label) {
    if (!joined) {
      return fail("Federate not joined", "synchronizationPointAchieved before joinFederation");
    }
    record("sync " + quoted(label));
    return 0;
  }

  public int resignFederate() {
    if (!joined) {
      return fail("Federate not joined", "resignFederate before joinFederation");
    }
    joined = false;
    record("resign");
    return 0;
  }

  public int getClassHandle(String name) {
    int handle = model.classHandle(name);
    if (handle < 0) {
      return fail("Unknown object class", "Class '" + name + "' is not in the object model");
    }
    record("class " + handle + " " + quoted(name));
    return handle;
  }

  public int getClassAttributeHandle(int classHandle, String name) {
    if (!model.isClass(classHandle)) {
      return fail("Unknown object class", "No class of handle " + classHandle);
    }
    ObjectModel.Attribute a = model.attribute(classHandle, name);
    if (a == null) {
      return fail("Unknown attribute", "Class '" + model.className(classHandle)
          + "' has no attribute '" + name + "'");
    }
    record("attribute " + classHandle + " " + a.handle + " " + quoted(name) + " " + a.type);
    return a.handle;
  }

  private int declare(String verb, Map<Integer, Integer> declared, int classHandle,
      int[] handles, int[] types) {
    if (!model.isClass(classHandle)) {
      return fail("Unknown object class", "No class of handle " + classHandle);
    }
    if (handles.length != types.length) {
      return fail("Attribute lists differ", handles.length + " handles, " + types.length
          + " types");
    }
    StringBuilder line = new StringBuilder(verb).append(' ').append(classHandle);
    for (int k = 0; k < handles.length; k++) {
      ObjectModel.Attribute a = model.attribute(classHandle, handles[k]);
      if (a == null) {
        return fail("Unknown attribute", "Class '" + model.className(classHandle)
            + "' has no attribute of handle " + handles[k]);
      }
      if (a.type != types[k]) {
        return fail("Attribute type mismatch", "Attribute '" + a.name + "' has type " + a.type
            + ", not " + types[k]);
      }
      line.append(' ').append(handles[k]).append(':').append(types[k]);
    }
    for (int h : handles) {
      declared.put(h, classHandle);
    }
    record(line.toString());
    return 0;
  }

  public int publishClassAttributes(int classHandle, int[] handles, int[] types) {
    return declare("publish", published, classHandle, handles, types);
  }

  public int subscribeClassAttributes(int classHandle, int[] handles, int[] types) {
    return declare("subscribe", subscribed, classHandle, handles, types);
  }

  public int registerObject(String name, int classHandle) {
    if (!model.isClass(classHandle)) {
      return fail("Unknown object class", "No class of handle " + classHandle);
    }
    if (!published.containsValue(classHandle)) {
      return fail("Object class not published", "Class '" + model.className(classHandle)
          + "' must be published before registering '" + name + "'");
    }
    // A name registered again is another object with a handle of its own.
    FederationObject object = new FederationObject(nextObject++, classHandle, name, true);
    objects.put(object.handle, object);
    record("register " + object.handle + " " + classHandle + " " + quoted(name));
    return object.handle;
  }

  public int getObject(String name, int classHandle) {
    for (FederationObject o : objects.values()) {
      if (o.classHandle == classHandle && o.name.equals(name)) {
        return o.handle;
      }
    }
    return fail("Object not found", "No object '" + name + "' of class " + classHandle);
  }

  int[] objectsOf(int classHandle) {
    List<Integer> found = new ArrayList<>();
    for (FederationObject o : objects.values()) {
      if (o.classHandle == classHandle) {
        found.add(o.handle);
      }
    }
    int[] handles = new int[found.size()];
    for (int k = 0; k < handles.length; k++) {
      handles[k] = found.get(k);
    }
    return handles;
  }

  public String getObjectName(int objectHandle) {
    FederationObject o = objects.get(objectHandle);
    return o == null ? null : o.name;
  }

  /** The slot of an attribute of an object; null (texts set) when either is unknown. */
  Slot slot(int objectHandle, int attributeHandle) {
    FederationObject o = objects.get(objectHandle);
    if (o == null) {
      fail("Unknown object", "No object of handle " + objectHandle);
      return null;
    }
    Slot s = o.slots.get(attributeHandle);
    if (s == null) {
      ObjectModel.Attribute a = model.attribute(o.classHandle, attributeHandle);
      if (a == null) {
        fail("Unknown attribute", "Object '" + o.name + "' has no attribute of handle "
            + attributeHandle);
        return null;
      }
      s = new Slot(a, o.local);
      o.slots.put(attributeHandle, s);
    }
    return s;
  }

  static Object newValues(int type, int size) {
    switch (type) {
      case ObjectModel.INTEGER: return new int[size];
      case ObjectModel.FLOAT: return new float[size];
      case ObjectModel.DOUBLE: return new double[size];
      default: return new char[size];
    }
  }

  public int initializeObjectAttributes(int objectHandle, int[] handles, int[] sizes) {
    FederationObject o = objects.get(objectHandle);
    if (o == null) {
      return fail("Unknown object", "No object of handle " + objectHandle);
    }
    if (!o.local) {
      return fail("Object not owned", "Object '" + o.name + "' was not registered here");
    }
    if (handles.length != sizes.length) {
      return fail("Attribute lists differ", handles.length + " handles, " + sizes.length
          + " sizes");
    }
    StringBuilder line = new StringBuilder("initialize ").append(objectHandle);
    for (int k = 0; k < handles.length; k++) {
      if (sizes[k] < 0) {
        return fail("Negative attribute size", "Size " + sizes[k] + " of attribute "
            + handles[k]);
      }
      if (model.attribute(o.classHandle, handles[k]) == null) {
        return fail("Unknown attribute", "Object '" + o.name + "' has no attribute of handle "
            + handles[k]);
      }
      line.append(' ').append(handles[k]).append(':').append(sizes[k]);
    }
    for (int k = 0; k < handles.length; k++) {
      Slot s = slot(objectHandle, handles[k]);
      s.values = newValues(s.attribute.type, sizes[k]);
      s.pending = false;
    }
    record(line.toString());
    return 0;
  }

  public int getAttributeSize(int objectHandle, int attributeHandle) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      return -1;
    }
    if (s.values == null) {
      return fail("Attribute size unknown", "Attribute " + attributeHandle + " of object "
          + objectHandle + " has no value yet");
    }
    return s.size();
  }

  public int isAttributeUpdated(int objectHandle, int attributeHandle) {
    Slot s = slot(objectHandle, attributeHandle);
    return s == null ? -1 : (s.received ? 1 : 0);
  }

  public int attributeUpdated(int objectHandle, int attributeHandle) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      return -1;
    }
    if (!s.owned) {
      return fail("Attribute not owned", "Attribute " + attributeHandle + " of object "
          + objectHandle + " is owned elsewhere");
    }
    s.pending = true;
    return 0;
  }

  public int inquireAttributeOwned(int objectHandle, int attributeHandle) {
    Slot s = slot(objectHandle, attributeHandle);
    return s == null ? -1 : (s.owned ? 1 : 0);
  }

  public double getAttributeUpdateTime(int objectHandle, int attributeHandle) {
    Slot s = slot(objectHandle, attributeHandle);
    return s == null ? -1.0 : s.updateTime;
  }

  /** The stored array itself (the caller may write into it), null while there is none. */
  private Object values(int objectHandle, int attributeHandle, int type) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      throw new IllegalArgumentException(errorMessage + ": " + detailedErrorMessage);
    }
    if (s.attribute.type != type) {
      throw new IllegalArgumentException("Attribute '" + s.attribute.name + "' has type "
          + s.attribute.type + ", not " + type);
    }
    s.received = false;
    return s.values;
  }

  public int[] getIntegerAttribute(int objectHandle, int attributeHandle) {
    return (int[]) values(objectHandle, attributeHandle, ObjectModel.INTEGER);
  }

  public float[] getFloatAttribute(int objectHandle, int attributeHandle) {
    return (float[]) values(objectHandle, attributeHandle, ObjectModel.FLOAT);
  }

  public double[] getDoubleAttribute(int objectHandle, int attributeHandle) {
    return (double[]) values(objectHandle, attributeHandle, ObjectModel.DOUBLE);
  }

  public char[] getCharacterAttribute(int objectHandle, int attributeHandle) {
    return (char[]) values(objectHandle, attributeHandle, ObjectModel.CHARACTER);
  }

  public int requestAttributeUpdate(int objectHandle) {
    if (!objects.containsKey(objectHandle)) {
      return fail("Unknown object", "No object of handle " + objectHandle);
    }
    record("request " + objectHandle);
    return 0;
  }

  static String valueText(Slot s) {
    StringBuilder text = new StringBuilder();
    text.append(s.attribute.type).append(' ').append(s.size());
    Object v = s.values;
    if (v instanceof int[]) {
      for (int x : (int[]) v) {
        text.append(' ').append(x);
      }
    } else if (v instanceof float[]) {
      for (float x : (float[]) v) {
        text.append(' ').append(x);
      }
    } else if (v instanceof double[]) {
      for (double x : (double[]) v) {
        text.append(' ').append(x);
      }
    } else {
      for (char x : (char[]) v) {
        text.append(' ').append((int) x);
      }
    }
    return text.toString();
  }

  private int send(int objectHandle, String time) {
    FederationObject o = objects.get(objectHandle);
    if (o == null) {
      return fail("Unknown object", "No object of handle " + objectHandle);
    }
    for (Slot s : o.slots.values()) {
      if (s.pending && s.owned && s.values != null) {
        record("update " + objectHandle + " " + s.attribute.handle + " " + time + " "
            + (journalValues ? valueText(s) : s.attribute.type + " " + s.size()));
        s.pending = false;
      }
    }
    return 0;
  }

  public int sendObjectUpdates(int objectHandle) {
    return send(objectHandle, "-");
  }

  public int sendObjectUpdates(int objectHandle, double time) {
    return send(objectHandle, Double.toString(time));
  }

  public int divestAttributeOwnership(int objectHandle, int attributeHandle, int mode) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      return -1;
    }
    s.owned = false;
    s.pending = false;
    record("divest " + objectHandle + " " + attributeHandle + " " + mode);
    return 0;
  }

  public int acquireAttributeOwnership(int objectHandle, int attributeHandle, int mode) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      return -1;
    }
    s.owned = true;
    record("acquire " + objectHandle + " " + attributeHandle + " " + mode);
    return 0;
  }

  public int requestTimeAdvance(double time) {
    if (!joined) {
      return fail("Federate not joined", "requestTimeAdvance before joinFederation");
    }
    if (time < logicalTime) {
      return fail("Invalid time", "Time " + time + " is before the logical time " + logicalTime);
    }
    logicalTime = time;
    record("advance " + time);
    return 0;
  }

  public String getErrorMessage() {
    return errorMessage;
  }

  public String getDetailedErrorMessage() {
    return detailedErrorMessage;
  }

  /** A remote object, as if another federate had registered it. */
  int discover(String name, int classHandle) {
    if (!model.isClass(classHandle)) {
      return fail("Unknown object class", "No class of handle " + classHandle);
    }
    FederationObject object = new FederationObject(nextObject++, classHandle, name, false);
    objects.put(object.handle, object);
    return object.handle;
  }

  /** A value of a remote object's attribute, as if it arrived at that time. */
  int receive(int objectHandle, int attributeHandle, Object values, int type, double time) {
    Slot s = slot(objectHandle, attributeHandle);
    if (s == null) {
      return -1;
    }
    if (s.attribute.type != type) {
      return fail("Attribute type mismatch", "Attribute '" + s.attribute.name + "' has type "
          + s.attribute.type + ", not " + type);
    }
    s.values = values;
    s.received = true;
    s.updateTime = time;
    return 0;
  }
}
