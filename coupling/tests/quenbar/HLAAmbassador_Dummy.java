package quenbar;

/** A recording federate without getLogFileMeta, as an older library has it. */
public final class HLAAmbassador_Dummy extends Federate {
  private static final HLAAmbassador_Dummy INSTANCE = new HLAAmbassador_Dummy();

  private HLAAmbassador_Dummy() {}

  public static HLAAmbassador_Dummy getInstance() {
    return INSTANCE;
  }

  public int joinFederation(String file, String federation, int flag, double time) {
    return joined(time, "join");
  }

  public int[] getObjects(int classHandle) {
    return objectsOf(classHandle);
  }

  @Override
  void record(String line) {}
}
