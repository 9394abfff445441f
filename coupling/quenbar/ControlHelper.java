package quenbar;

/**
 * A pass-through wind controller: after init with N controllers, each step
 * takes N + 19 inputs and gives N + 3 outputs: the N controller inputs
 * unchanged, the time, the number of steps so far and the sum of the 19
 * further inputs.
 */
public final class ControlHelper {
  private int count = -1;
  private int steps;
  private String first;
  private String second;
  private boolean finished;

  public ControlHelper() {}

  public void init(String first, int count, String second) {
    if (count < 0) {
      throw new IllegalArgumentException("Negative controller count " + count);
    }
    this.first = first;
    this.second = second;
    this.count = count;
    steps = 0;
    finished = false;
  }

  public void step(double time, double[] inputs, double[] outputs) {
    if (count < 0 || finished) {
      throw new IllegalStateException("Controller not initialised");
    }
    if (inputs.length != count + 19 || outputs.length != count + 3) {
      throw new IllegalArgumentException("Expected " + (count + 19) + " inputs and "
          + (count + 3) + " outputs, got " + inputs.length + " and " + outputs.length);
    }
    steps++;
    System.arraycopy(inputs, 0, outputs, 0, count);
    double sum = 0.0;
    for (int k = count; k < inputs.length; k++) {
      sum += inputs[k];
    }
    outputs[count] = time;
    outputs[count + 1] = steps;
    outputs[count + 2] = sum;
  }

  public void finish() {
    finished = true;
  }

  @Override
  public String toString() {
    return "ControlHelper(" + first + ", " + count + ", " + second + ")";
  }
}
