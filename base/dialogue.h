// Question routines of the question-answer dialogue: yes/no, text values and
// numeric parameters with present values and valid ranges, and a routine
// that shows a block of text lines. Answers come through the answer reader
// (base/answer_input.h): from the terminal, replayed from a macro file
// (checked against the question that the file recorded), and recorded into
// a macro file while one is open for writing.
//
// The first three arguments of each question routine receive the current
// IFILE, IRESU and the pair of switches 5 and 6, since macro commands given
// in place of an answer may change them. An answer "*" asks the question on
// the terminal even while a macro file is replayed, and records it as "*".
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Asks a yes/no question (at most 68 characters with its " (Y)" or " (N)"
// default marker). default_answer is clamped to 0..1 in place; answer: 1
// yes, 0 no. IERR -1: a replayed answer failed or the input ended in batch
// mode.
void YESNO(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string_view question,
           int& default_answer, int& answer, int& IERR);

// Asks new values for NV text fields of width W (at most 70), held one after
// the other in `values` (NV*W characters, in and out; grown to that length
// when shorter). An empty answer, "/" or "*" keeps a field. `question` (first
// 64 characters) is squeezed in place. IERR -1 as for YESNO.
void ASKVAL(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string& question, int NV,
            int W, std::string& values, int& IERR);

// Asks NPAR parameter values: all on one line first (NPAR > 1), one at a
// time after a wrong count or value. Per parameter k (from 1): type
// types[k-1] ("I", "R" or "C"), name names[k-1] (36 characters; the question
// when parameters are asked one at a time), limits limits[2k-2] and
// limits[2k-1] (checked while switch 15 is on), present value ivalues,
// rvalues or cvalues (16 characters), replaced by the answer.
// IERR: 10 no value given, 0 at least one value taken, -1 as for YESNO and
// when an array is shorter than NPAR.
void ASKPAR(int& IFILE, int& IRESU, std::array<int, 2>& pair56, std::string_view question, int NPAR,
            std::string_view types, std::span<const std::string> names,
            std::span<const float> limits, std::span<int> ivalues, std::span<float> rvalues,
            std::span<std::string> cvalues, int& IERR);

// Shows lines 1..NL of `lines` on LUNOUT, each to its last non-blank
// character, after NB and before NA empty lines; nothing while a macro file
// is replayed without display.
void PRTIND(int NB, int NA, int NL, std::span<const std::string> lines);

}  // namespace tendra
