package quenbar;

import java.io.BufferedInputStream;
import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.Socket;
import java.util.Arrays;

/**
 * The TCP link to an external simulator: a message goes out as the whole
 * array given, a reply comes back into an array.
 */
public final class SimpleTCPClient {
  private final Socket socket;
  private final InputStream in;
  private final OutputStream out;

  public SimpleTCPClient(String host, int port) throws IOException {
    socket = new Socket(host, port);
    socket.setTcpNoDelay(true);
    in = new BufferedInputStream(socket.getInputStream());
    out = socket.getOutputStream();
  }

  public void sendMessage(byte[] message) throws IOException {
    out.write(message);
    out.flush();
  }

  /**
   * Reads a reply into message: with flag not 0 up to and including the first
   * "*", else until the array is full. The rest of the array becomes blanks,
   * so that no "*" of an earlier message stays behind the reply.
   */
  public void getMessage(byte[] message, int flag) throws IOException {
    int n = 0;
    while (n < message.length) {
      int b = in.read();
      if (b < 0) {
        throw new EOFException("Link closed after " + n + " bytes of a reply");
      }
      message[n++] = (byte) b;
      if (flag != 0 && b == '*') {
        break;
      }
    }
    Arrays.fill(message, n, message.length, (byte) ' ');
  }
}
