package quenbar;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;

/**
 * What the other federates of the live federation do, read from the file
 * that TENDRA_HLA_SCENARIO names (format in README.md): their objects,
 * discovered at the join, the values their attributes take from a time on,
 * and the answers to ownership requests on the federate's own attributes.
 */
final class Scenario {
  static final class Value {
    String object;
    String attribute;
    double time;
    List<String> items = new ArrayList<>();
    boolean applied;
  }

  static final class Ownership {
    String verb;
    String object;
    String attribute;
    int result;
  }

  final List<String[]> objects = new ArrayList<>();
  final List<Value> values = new ArrayList<>();
  final List<Ownership> ownership = new ArrayList<>();

  /** The scenario of the file; an IOException names the line that does not read. */
  static Scenario read(String path) throws IOException {
    Scenario s = new Scenario();
    List<String> lines = Files.readAllLines(Paths.get(path), StandardCharsets.UTF_8);
    boolean manager = false;
    for (int n = 0; n < lines.size(); n++) {
      List<String> w = words(lines.get(n));
      if (w.isEmpty() || w.get(0).startsWith("#")) {
        continue;
      }
      try {
        switch (w.get(0)) {
          case "object":
            need(w, 3);
            s.objects.add(new String[] {w.get(1), w.get(2)});
            manager |= w.get(1).equals("simManager");
            break;
          case "value": {
            need(w, 5);
            Value v = new Value();
            v.object = w.get(1);
            v.attribute = w.get(2);
            v.time = Double.parseDouble(w.get(3));
            v.items.addAll(w.subList(4, w.size()));
            s.values.add(v);
            break;
          }
          case "stop": {
            need(w, 2);
            Value v = new Value();
            v.object = "simManager";
            v.attribute = "stopRequested";
            v.time = Double.parseDouble(w.get(1));
            v.items.add("1");
            s.values.add(v);
            if (!manager) {
              s.objects.add(new String[] {"simManager", "ZUV.SimManager"});
              manager = true;
            }
            break;
          }
          case "ownership": {
            need(w, 5);
            Ownership o = new Ownership();
            o.verb = w.get(1);
            o.object = w.get(2);
            o.attribute = w.get(3);
            o.result = Integer.parseInt(w.get(4));
            if (!o.verb.equals("divest") && !o.verb.equals("acquire")) {
              throw new IllegalArgumentException("divest or acquire expected");
            }
            s.ownership.add(o);
            break;
          }
          default:
            throw new IllegalArgumentException("unknown record '" + w.get(0) + "'");
        }
      } catch (RuntimeException e) {
        throw new IOException(path + " line " + (n + 1) + ": " + e.getMessage());
      }
    }
    return s;
  }

  private static void need(List<String> w, int n) {
    if (w.size() < n) {
      throw new IllegalArgumentException("'" + w.get(0) + "' needs " + (n - 1) + " fields");
    }
  }

  /** Blank-separated fields; a field in double quotes may hold blanks (the quotes dropped). */
  static List<String> words(String line) {
    List<String> w = new ArrayList<>();
    int k = 0;
    while (k < line.length()) {
      char c = line.charAt(k);
      if (c == ' ' || c == '\t') {
        k++;
      } else if (c == '"') {
        int end = line.indexOf('"', k + 1);
        if (end < 0) {
          throw new IllegalArgumentException("unterminated text");
        }
        w.add(line.substring(k + 1, end));
        k = end + 1;
      } else {
        int end = k;
        while (end < line.length() && line.charAt(end) != ' ' && line.charAt(end) != '\t') {
          end++;
        }
        w.add(line.substring(k, end));
        k = end;
      }
    }
    return w;
  }
}
