// Read entries of the card reader: the next one to six items of the current
// card into integer, single, double or packed-text variables, and the text
// decoders DECC1, DECT1 and NXTALF. The reader's own number syntax, the
// same in every module (not strtod):
//   integer  [+|-]digits                       (magnitude up to 2147483647)
//   real     [+|-][digits][.[digits]][(E|e)[+|-]digits]   ("D" is no exponent)
//   text     a letter first; up to four characters packed into one word
// Items are separated by blanks only. A variable whose item is absent ("/",
// "$" or the end of the card) keeps its value, so callers preset defaults.
// Illegal characters are marked, lower the status (FRDSTA) and are reported
// with the card and its marker line after the entry. Nothing is decoded at
// end of file (status -10000).
#pragma once

#include <cstdint>
#include <string>

namespace tendra {

void FRDIN1(int& x1);
void FRDIN2(int& x1, int& x2);
void FRDIN3(int& x1, int& x2, int& x3);
void FRDIN4(int& x1, int& x2, int& x3, int& x4);
void FRDIN5(int& x1, int& x2, int& x3, int& x4, int& x5);
void FRDIN6(int& x1, int& x2, int& x3, int& x4, int& x5, int& x6);

void FRDRE1(float& x1);
void FRDRE2(float& x1, float& x2);
void FRDRE3(float& x1, float& x2, float& x3);
void FRDRE4(float& x1, float& x2, float& x3, float& x4);
void FRDRE5(float& x1, float& x2, float& x3, float& x4, float& x5);
void FRDRE6(float& x1, float& x2, float& x3, float& x4, float& x5, float& x6);

void FRDDP1(double& x1);
void FRDDP2(double& x1, double& x2);
void FRDDP3(double& x1, double& x2, double& x3);
void FRDDP4(double& x1, double& x2, double& x3, double& x4);
void FRDDP5(double& x1, double& x2, double& x3, double& x4, double& x5);
void FRDDP6(double& x1, double& x2, double& x3, double& x4, double& x5, double& x6);

// Text words: the first character must be a letter; the item is packed all
// the same when it is not. The packing limit (setting 5) bounds the number of
// characters packed.
void FRDTX1(std::int32_t& x1);
void FRDTX2(std::int32_t& x1, std::int32_t& x2);
void FRDTX3(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3);
void FRDTX4(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4);
void FRDTX5(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4,
            std::int32_t& x5);
void FRDTX6(std::int32_t& x1, std::int32_t& x2, std::int32_t& x3, std::int32_t& x4,
            std::int32_t& x5, std::int32_t& x6);

// Decodes the next item into ch (length L = ch.size()): at most min(nw, L)
// characters, up to the blank that ends the item; no test of the characters.
// "/", "&" and "$" are special only while switched on. nw outside 1..260
// lowers the status with a message and leaves ch unchanged; nw > L decodes L
// characters with a warning. No item: ch unchanged.
void DECC1(std::string& ch, int nw);

// Copies a fixed-length text, blanks included, from the first column of the
// next item into ct (length L = ct.size()): L characters for nw = 0, else
// min(L, nw). The next search starts two columns after the last column
// covered by nw. nw < 0 or L = 0 lowers the status with a message.
void DECT1(std::string& ct, int nw);

// When the next item begins with a letter, decodes it into word (FRDTX1) and
// gives iflag 0; otherwise iflag = -1 and the item is left for the next read
// entry. At end of file iflag is 0 and word unchanged.
void NXTALF(std::int32_t& word, int& iflag);

}  // namespace tendra
