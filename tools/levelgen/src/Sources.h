#pragma once
// Reading the word sources (generator only: needs ICU, zlib and the
// packages of tools/levelgen/setup).
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Meanings.h"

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
    CommonSpellings webSpellings;                    // the web list's lower-case words as written
};

bool ReadHunspell(const std::string& dicPath, Sources& out, std::string& error);
bool ReadWebWords(const std::string& listPath, Sources& out, std::string& error);
// Every freedict-ell-*.index (with its .dict.dz) in the folder.
bool ReadFreeDict(const std::string& folder, Sources& out, std::string& error, int& dictionaries);

// The accented spellings of the wanted forms (hunspell's lower-case entries).
bool ReadSpellings(const std::string& dicPath, const std::set<std::string>& wanted, Spellings& out, std::string& error);
// One dictd dictionary (FILE.index and FILE.dict.dz) with its glosses.
bool ReadDictionary(const std::string& path, Dictionary& out, std::string& error);
// The English->Greek dictionary (FILE.index and FILE.dict.dz) turned round, and the entries it gives
// the words that `dictionary` lacks.
bool ReadReverseDictionary(const std::string& path, const Dictionary& dictionary, ReverseDictionary& reverse,
                           Dictionary& entries, std::string& error);

}  // namespace levelgen
