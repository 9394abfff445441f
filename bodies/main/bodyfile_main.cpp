// BODYFILE: writes the coupling files of a coupled run from the text
// description of its vessel body (docs/body-file.md).
//   bodyfile description ifnini ifnpre ifntsf
// LOSTEG reads ifnini after its six files; MURVAL reads all three. A bad
// description line is refused with its number and the reason, exit code 1;
// a file that cannot be written gives exit code 2.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "bodies/body_description.h"
#include "bodies/coupling_file_writer.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: bodyfile description ifnini ifnpre ifntsf\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "bodyfile: " << argv[1] << ": cannot be read\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const tendra::BodyDescription d = tendra::read_body_description(text);
  if (!d.ok()) {
    std::cerr << "bodyfile: " << argv[1];
    if (d.line > 0) std::cerr << ": line " << d.line;
    std::cerr << ": " << d.error << "\n";
    return 1;
  }
  const int status = tendra::write_coupling_files(d.body, argv[2], argv[3], argv[4]);
  if (status != 0) {
    std::cerr << "bodyfile: the coupling files could not be written (status " << status << ")\n";
    return 2;
  }
  return 0;
}
