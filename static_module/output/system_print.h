// The print of the generated system data and the array-database dump
// listing, both written once per run by the system generation. STAPRI only
// reads; DUMPSY writes nothing but the print file and its pointer table.
// Arrays are the numbered arrays of the work array as the system generation
// leaves them, element 1 first; reals are single precision unless a span
// of double says otherwise.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Summary of the system data on LUNPRI, steered by the data-generation print
// switch IPRDAT (|P| <= 1 no segment and component part, |P| = 5 detailed
// blocks, other values tables). ICMETH is the computational procedure code.
// IERR is unchanged on success, -1 after a failed sub-print or a nodal
// component the detailed layout cannot describe.
void STAPRI(int ICMETH, std::span<const float> RKEY, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> INOCOM,
            std::span<const float> RNOCOM, std::span<const std::int32_t> ICONB,
            std::span<const std::int32_t> ICONF2, std::span<const double> STDACO,
            std::span<const std::int32_t> MARIGO, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IDRIS, std::span<const std::int32_t> ICMPSG,
            std::span<const std::int32_t> ICMPNO, std::span<const float> BOUNCO,
            std::span<const double> VESDAT, std::span<const std::int32_t> IARSN,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> ICMPCO,
            std::span<const std::int32_t> IPCNTY, std::span<const float> RCNTCT,
            std::span<const std::int32_t> ICNTCT, std::span<const float> TENSIO,
            std::span<const std::int32_t> ICMPTN, std::span<const std::int32_t> ISPRIN,
            std::span<const double> RSPRIN, std::span<const std::int32_t> IAKCLI,
            std::span<const float> RAKCLI, std::span<const std::int32_t> IQAVBO,
            std::span<const double> TINBOD, std::span<const float> SISIK,
            std::span<const std::int32_t> LINARS, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> MPAR, std::span<const std::int32_t> MRLTAB,
            std::span<const std::int32_t> MRLELS, int IPRDAT, int LUNPRI, int& IERR);

// STAPRI with its arrays fetched from the array database in IWA; the
// procedure code is KEYPAR word 40 and the print switch the third integer of
// the static input's first data group. IERR -1 (reported) when an array
// cannot be located, else as STAPRI.
void STAPRI(std::span<std::int32_t> IWA, int unit, int& IERR);

// Debug listing of the system parameters and of every system array under
// its number, pointer and name; MPTAB (one word per array number, at least
// 399) receives the pointers of the arrays listed (words 11 to 399 are
// cleared first). Lists the coupled body store after them when KEYPAR word 71
// is at least 1. IERR 0 after a complete listing, -1 (label 7000) when an
// array lookup fails; no array is listed then.
void DUMPSY(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY,
            std::span<std::int32_t> MPTAB, int LUNPRI, int& IERR);

// Listing of the body-system description held in the body store IW (array
// 331, element 1 first); HEAD is body-store array 11 (from element
// IPSDMS(11)), IPSDMS array 332. IERR is not changed.
void DMPSYS(std::span<const std::int32_t> IW, std::span<const std::int32_t> HEAD,
            std::span<const std::int32_t> IPSDMS, int LUNPRI, int& IERR);

}  // namespace tendra
