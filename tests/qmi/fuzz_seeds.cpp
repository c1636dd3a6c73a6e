// Writes the fuzz target's seed corpus: one file per line of the seed list (see
// fuzz_seeds.txt), named after the line's MsgUID and holding the line's bytes; a line
// "text <name> <body>" becomes a file holding the body as text.
//     fuzz_seeds <seed list> <corpus folder>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds <seed list> <corpus folder>\n";
        return 2;
    }
    std::ifstream list(argv[1]);
    if (!list) {
        std::cerr << "fuzz_seeds: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    std::string line;
    int written = 0;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key) || key[0] == '#')
            continue;
        std::vector<char> bytes;
        const bool text = key == "text";
        if (text) {
            std::string body;
            words >> key >> std::ws;
            std::getline(words, body);
            bytes.assign(body.begin(), body.end());
        }
        unsigned int byte = 0;
        while (!text && words >> std::hex >> byte) {
            if (byte > 0xFF) {
                std::cerr << "fuzz_seeds: not a byte in the line of " << key << "\n";
                return 1;
            }
            bytes.push_back(static_cast<char>(byte));
        }
        std::ofstream seed(folder / ("seed_" + key), std::ios::binary | std::ios::trunc);
        seed.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!seed) {
            std::cerr << "fuzz_seeds: cannot write the seed of " << key << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "fuzz_seeds: " << written << " seeds in " << folder.string() << "\n";
    return 0;
}
