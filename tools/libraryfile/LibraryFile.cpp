// velmora-libraryfile: enciphers a plain name-library list into its library file at build time.
//
//   velmora-libraryfile male|female IN.txt OUT.fne
//
// The list is UTF-8, one character a line, lines starting "# " left out; the file is enciphered under the pass
// phrase setting of that sex in force (or its built-in default). Stops with a message on any fault.

#include "facilities/LibraryCipher.h"
#include "generation/NameLibrary.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    using namespace velmora;
    const std::string sexName = argc == 4 ? argv[1] : "";
    if (sexName != "male" && sexName != "female") {
        std::cerr << "usage: velmora-libraryfile male|female IN.txt OUT.fne\n";
        return 2;
    }
    const auto sex = sexName == "male" ? generation::Sex::Male : generation::Sex::Female;
    std::ifstream in(argv[2], std::ios::binary);
    const std::string list{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::cerr << argv[2] << ": cannot read\n";
        return 1;
    }
    const Result<GbkText> plain = generation::LibraryTextFromList(list);
    if (!plain) {
        std::cerr << argv[2] << ": " << plain.error().message << '\n';
        return 1;
    }
    if (generation::ParseNameLibraryText(*plain).empty()) {
        std::cerr << argv[2] << ": the list holds no characters\n";
        return 1;
    }
    const std::string file = EncryptData(plain->bytes(), generation::LibraryPassphrase(sex).bytes());
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << argv[3] << ": cannot write\n";
        return 1;
    }
    return 0;
}
