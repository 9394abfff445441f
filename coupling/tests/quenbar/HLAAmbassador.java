package quenbar;

/** An ambassador without getObjects, as an older library has it. */
public final class HLAAmbassador extends Federate {
  private static final HLAAmbassador INSTANCE = new HLAAmbassador();

  private HLAAmbassador() {}

  public static HLAAmbassador getInstance() {
    return INSTANCE;
  }

  public int joinFederation(String host, int port, String federation, String federate,
      double time) {
    return joined(time, "join");
  }

  @Override
  void record(String line) {}
}
