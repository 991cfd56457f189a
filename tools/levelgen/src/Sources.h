#pragma once
// Reading the word sources (generator only: needs ICU, zlib and the
// packages of tools/levelgen/setup).
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace levelgen {

// Decompose, drop every combining mark, upper-case (ς -> Σ) and keep the word
// only when every character is one of the 24 letters. Returns letter indices,
// or an empty text when the word is rejected.
std::string Normalise(const std::u16string& word);

struct Sources {
    std::unordered_set<std::string> valid;          // hunspell, lower-case entries
    std::unordered_set<std::string> web;            // tesseract word list
    std::unordered_set<std::string> webCapsOnly;    // forms the web list has in capitals only (ΔΕΗ, ΝΑΤΟ)
    std::unordered_map<std::string, int> dictCount;  // how many Greek->X FreeDict dictionaries carry it
};

bool ReadHunspell(const std::string& dicPath, Sources& out, std::string& error);
bool ReadWebWords(const std::string& listPath, Sources& out, std::string& error);
// Every freedict-ell-*.index (with its .dict.dz) in the folder.
bool ReadFreeDict(const std::string& folder, Sources& out, std::string& error, int& dictionaries);

}  // namespace levelgen
