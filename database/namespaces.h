// Identifier tables (namespaces): one process-wide store of numbered lists of
// identifiers. Identifier I of namespace K is a text of a fixed number of
// packed words (four characters each) with a fixed number of integers
// attached. The store travels between modules as a flat integer image:
//   marker 123456789, NMAX, the four table words of each namespace
//   (capacity, words per text, identifiers present, integers per
//   identifier), the identifier words of each namespace in order, the
//   image's own last-but-one position L, and the marker again.
//
// Status codes: 0 success; -1 store not initialised (NSPINI, NSPRST: already
// initialised); -2 storage not available; -10 K outside 1..NMAX; -11
// namespace free (NSPALC: in use); -12 words per text below 1 or integers
// below 0; -13 capacity below 1; -20 identifier or integer index out of
// range; -30 image damaged; -40 write error while listing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Creates NMAX free namespaces (none for NMAX <= 0).
void NSPINI(int NMAX, int& IERR);

// Makes the free namespace K usable and empty, with room for `capacity`
// identifiers of `nwchid` text words and `nint` integers.
void NSPALC(int K, int capacity, int nwchid, int nint, int& IERR);

// Appends the identifier TEXT (its first 4*nwchid characters, blank-padded)
// to namespace K and returns its index; the storage grows by half plus one
// when full. No duplicate check; the new identifier's integers are 0.
void NSPADD(std::string_view TEXT, int& INDEX, int K, int& IERR);

// Sets (NSPPTI) or reads (NSPGTI) integer J of identifier I of namespace K.
void NSPPTI(std::int32_t VALUE, int J, int I, int K, int& IERR);
void NSPGTI(std::int32_t& VALUE, int J, int I, int K, int& IERR);

// Text of identifier I of namespace K into TEXT, whose length is the field:
// cut or blank-padded. TEXT is blanked on errors -1, -11 and -20 and left as
// it was on -10.
void NSPGET(int I, std::string& TEXT, int K, int& IERR);

// Index of the first identifier of namespace K equal to TEXT (compared as
// packed words, so case and blanks count); 0 when none; -1, -10 or -11 on
// those errors.
int NSPFND(std::string_view TEXT, int K);

// NSPFND(TEXT, K) > 0.
bool NSPHAS(std::string_view TEXT, int K);

// Identifier I exists in namespace K.
bool NSPVLD(int I, int K);

// Identifiers present in namespace K; 0 when the store is not initialised or
// K is out of range or free.
int NSPNID(int K);

// Length of the image of the store.
void NSPSIZ(int& LENGTH, int& IERR);

// Writes the image of the store into IMAGE (sized with NSPSIZ). An IMAGE too
// short for it is left untouched with status -30.
void NSPIMG(std::span<std::int32_t> IMAGE, int& IERR);

// Rebuilds the store from IMAGE; namespaces without identifiers come back
// free. Every count is checked against the words IMAGE holds: a damaged or
// truncated image gives -30 and leaves the store not initialised.
void NSPRST(std::span<const std::int32_t> IMAGE, int& IERR);

// Frees namespace K and its storage; nothing (IERR untouched) when the store
// is not initialised or K is out of range or free.
void NSPDEL(int K, int& IERR);

// Releases the whole store; it is then not initialised.
void NSPFRE();

// Lists the store on unit LUNIT.
void NSPLST(int LUNIT, int& IERR);

}  // namespace tendra
