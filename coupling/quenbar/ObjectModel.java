package quenbar;

import java.util.ArrayList;
import java.util.List;

/**
 * The object classes of the federations and their attributes with type codes
 * (1 integer, 2 single precision, 3 double precision, 4 character). Class
 * handles count from 1 in table order, attribute handles from 1 over all
 * classes, so that an attribute handle names its class too.
 */
final class ObjectModel {
  static final int INTEGER = 1;
  static final int FLOAT = 2;
  static final int DOUBLE = 3;
  static final int CHARACTER = 4;

  private static final String[][] TABLE = {
    {"ZUV.SimManager", "stopRequested:1"},
    {"ZUV.SlenderSystem3", "systemInfo:1", "nodeCoordinates:3", "elementEndResults:3",
     "segmentDiameter:3", "segmentCapacity:3", "elementInfoMap:1", "segmentInfoMap:1",
     "segmentResultInfo:1", "elementLineMap:1", "elementOrientation:3", "resID:4", "resType:1",
     "nodeResults:3", "elementGeoMap:1", "elementGeo:3"},
    {"ZUV.Body", "position:3", "velocity:3", "acceleration:3", "est_position:3",
     "est_velocity:3"},
    {"ZUV.ExternalForce", "attackPoint:3", "force:3", "iInfo:1", "dInfo:3", "cInfo:4"},
    // The co-simulation and the coupled set-up use different subsets.
    {"ZUV.OneAxisControllable", "value:3", "description:4", "dInfo:3", "iInfo:1", "feedback:3"},
    {"ZUV.SimpleTimeSeries", "iInfo:1", "chanID:4", "ts:3"},
    {"ZUV.StepInfo", "iStep:1"},
    {"ZUV.ReferencePoint", "position:3", "velocity:3", "cInfo:4"},
    {"ZUV.SlenderSystem", "systemInfo:1", "nodeCoordinates:3", "elementResults:3",
     "segmentDiameter:3", "segmentCapacity:3", "nodeElementMap:1", "elementSegmentMap:1",
     "elementLineMap:1"},
    {"ZUV.IncidentWave", "iInfo:1", "rInfo:3", "fourComp:2"},
    {"ZUV.DiffractedWave", "iInfo:1", "rInfo:3", "position:3", "z1:2", "z2:2", "z3:2", "z4:2",
     "z5:2", "z6:2", "z7:2", "z8:2", "z9:2", "z10:2"},
    {"ZUV.LongCrestedWave", "iInfo:1", "rInfo:3", "fourInfo:2", "fourComp:2"},
    {"ZUV.ControllableConnection", "iInfo:1", "position:3", "velocity:3"},
    {"ZUV.ConnectionPoint", "iStatus:1"},
    {"ZUV.ConnectableLineEnd", "connectedPoint:1", "iStatus:1"},
    {"ZUV.ActivePipeRoute", "systemInfo:1", "pointXY:3", "pointZInc:3", "pointZIncInfo:1"},
  };

  static final class Attribute {
    final int handle;
    final int classHandle;
    final String name;
    final int type;

    Attribute(int handle, int classHandle, String name, int type) {
      this.handle = handle;
      this.classHandle = classHandle;
      this.name = name;
      this.type = type;
    }
  }

  private final List<String> classNames = new ArrayList<>();
  private final List<Attribute> attributes = new ArrayList<>();

  ObjectModel() {
    for (String[] row : TABLE) {
      classNames.add(row[0]);
      for (int k = 1; k < row.length; k++) {
        int colon = row[k].indexOf(':');
        attributes.add(new Attribute(attributes.size() + 1, classNames.size(),
            row[k].substring(0, colon), Integer.parseInt(row[k].substring(colon + 1))));
      }
    }
  }

  /** Handle of the class, -1 when the model has none of that name. */
  int classHandle(String name) {
    int k = classNames.indexOf(name);
    return k < 0 ? -1 : k + 1;
  }

  boolean isClass(int handle) {
    return handle >= 1 && handle <= classNames.size();
  }

  String className(int handle) {
    return classNames.get(handle - 1);
  }

  /** The attribute of that name of the class, null when there is none. */
  Attribute attribute(int classHandle, String name) {
    for (Attribute a : attributes) {
      if (a.classHandle == classHandle && a.name.equals(name)) {
        return a;
      }
    }
    return null;
  }

  /** The attribute of that handle when it belongs to the class, else null. */
  Attribute attribute(int classHandle, int handle) {
    if (handle < 1 || handle > attributes.size()) {
      return null;
    }
    Attribute a = attributes.get(handle - 1);
    return a.classHandle == classHandle ? a : null;
  }

  /** The attributes of the class in handle order (none for a handle that is no class). */
  List<Attribute> attributesOf(int classHandle) {
    List<Attribute> found = new ArrayList<>();
    for (Attribute a : attributes) {
      if (a.classHandle == classHandle) {
        found.add(a);
      }
    }
    return found;
  }

  /** One line per class ("class H NAME") followed by its attributes ("  H NAME TYPE"). */
  String dump() {
    StringBuilder out = new StringBuilder();
    for (int c = 1; c <= classNames.size(); c++) {
      out.append("class ").append(c).append(' ').append(classNames.get(c - 1)).append('\n');
      for (Attribute a : attributes) {
        if (a.classHandle == c) {
          out.append("  ").append(a.handle).append(' ').append(a.name).append(' ')
              .append(a.type).append('\n');
        }
      }
    }
    return out.toString();
  }
}
