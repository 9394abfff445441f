// The proxies of the HLA bridge: the routines through which the analysis
// reaches the Java HLA library Quenbar in an embedded Java virtual machine.
// Every argument is by reference, the status IERR last:
//   0 success; -1 no valid handle, size, flag or time; -2 failure inside the
//   bridge (its texts come back through HLAF_GETERROR and
//   HLAF_GETDETAILEDERROR); -3 an attribute getter found no data; any other
//   value is the Java method's own result.
// A text going in is read up to its first NUL (the callers end it with one
// right after its last non-blank character); a logical is true when its
// lowest bit is set. Texts coming back are not blank-padded here.
// The virtual machine is loaded and started by the first HLAF_INIT; a run
// that never calls it needs no Java at all. One thread makes every call.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Starts the virtual machine with the class path CLASSPATH and binds the
// ambassador (DUMMY true: the recording federate). Succeeds once per process.
void HLAF_INIT(std::string_view CLASSPATH, const std::int32_t& DUMMY, std::int32_t& IERR);

void HLAF_JOIN(std::string_view HOST, const std::int32_t& PORT, std::string_view FEDERATION,
               std::string_view FEDERATE, const double& TIME, std::int32_t& IERR);

// Joins the recording federate, which writes the log file RECORDING when FLAG is true.
void HLAF_JOINDUM(std::string_view RECORDING, std::string_view FEDERATION,
                  const std::int32_t& FLAG, const double& TIME, std::int32_t& IERR);

void HLAF_SYNC(std::string_view LABEL, std::int32_t& IERR);
void HLAF_RESIGN(std::int32_t& IERR);

// Handles: HANDLE -1 and IERR the Java side's negative result when there is none.
void HLAF_GETCLSH(std::string_view NAME, std::int32_t& HANDLE, std::int32_t& IERR);
void HLAF_GETCLSAH(const std::int32_t& CLASS, std::string_view NAME, std::int32_t& HANDLE,
                   std::int32_t& IERR);

// The first N attributes of HANDLES with their type codes TYPES (1 integer,
// 2 single, 3 double precision, 4 character).
void HLAF_PUBLISHCA(const std::int32_t& CLASS, std::span<const std::int32_t> HANDLES,
                    std::span<const std::int32_t> TYPES, const std::int32_t& N,
                    std::int32_t& IERR);
void HLAF_SUBSCRIBECA(const std::int32_t& CLASS, std::span<const std::int32_t> HANDLES,
                      std::span<const std::int32_t> TYPES, const std::int32_t& N,
                      std::int32_t& IERR);

void HLAF_REGISTEROBJ(std::string_view NAME, const std::int32_t& CLASS, std::int32_t& OBJECT,
                      std::int32_t& IERR);

// Fixes the number of values of the first N attributes of OBJECT.
void HLAF_INITIALIZEOBJA(const std::int32_t& OBJECT, std::span<const std::int32_t> HANDLES,
                         std::span<const std::int32_t> SIZES, const std::int32_t& N,
                         std::int32_t& IERR);

void HLAF_GETASIZE(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   std::int32_t& SIZE, std::int32_t& IERR);

// The attribute's whole value into the start of VALUES (a character value one
// byte per character, no NUL added); the rest of VALUES is unchanged. IERR -3
// when no value has arrived; -2, nothing copied, when the value is longer
// than VALUES.
void HLAF_GETINTA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                  std::span<std::int32_t> VALUES, std::int32_t& IERR);
void HLAF_GETFLOATA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::span<float> VALUES, std::int32_t& IERR);
void HLAF_GETDPA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                 std::span<double> VALUES, std::int32_t& IERR);
void HLAF_GETCHARA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   std::span<char> TEXT, std::int32_t& IERR);

// Sets the pending value of an owned object's attribute from the start of
// VALUES, as many values as the attribute's declared size; sent with the
// next HLAF_SENDOBJUPDATES or HLAF_SENDTSOBJUPDATES. -2, nothing taken, when
// VALUES is shorter than that size.
void HLAF_UPDATEINTA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                     std::span<const std::int32_t> VALUES, std::int32_t& IERR);
void HLAF_UPDATEFLOATA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                       std::span<const float> VALUES, std::int32_t& IERR);
void HLAF_UPDATEDPA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::span<const double> VALUES, std::int32_t& IERR);
void HLAF_UPDATECHARA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                      std::span<const char> TEXT, std::int32_t& IERR);

// FLAG 1 when a new value arrived since the attribute was last read.
void HLAF_ISAUPDATED(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                     std::int32_t& FLAG, std::int32_t& IERR);

// TIME of the last value received; -1.0 with IERR -1 when none is known.
void HLAF_GETAUPDATETIME(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                         double& TIME, std::int32_t& IERR);

void HLAF_SENDOBJUPDATES(const std::int32_t& OBJECT, std::int32_t& IERR);
void HLAF_SENDTSOBJUPDATES(const std::int32_t& OBJECT, const double& TIME, std::int32_t& IERR);

// OBJECT -1 when no object of that name and class is known.
void HLAF_GETOBJ(std::string_view NAME, const std::int32_t& CLASS, std::int32_t& OBJECT,
                 std::int32_t& IERR);

void HLAF_DIVESTAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   const std::int32_t& MODE, std::int32_t& IERR);
void HLAF_ACQUIREAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    const std::int32_t& MODE, std::int32_t& IERR);
void HLAF_INQUIREAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::int32_t& OWNED, std::int32_t& IERR);

void HLAF_REQTIMEADV(const double& TIME, std::int32_t& IERR);

// The short and the detailed text of the last failure into the first SIZE
// bytes of TEXT (the Java side's own texts end with a NUL; the bridge's are
// NUL-filled when shorter than SIZE). IERR -2 and TEXT unchanged when the
// bridge failed without a text of that kind.
void HLAF_GETERROR(std::span<char> TEXT, const std::int32_t& SIZE, std::int32_t& IERR);
void HLAF_GETDETAILEDERROR(std::span<char> TEXT, const std::int32_t& SIZE, std::int32_t& IERR);

// Opens the TCP link to the external simulator (needs HLAF_INIT first).
void HLAF_INITVORXCOM(std::string_view HOST, const std::int32_t& PORT, std::int32_t& IERR);

// Sends the first NSEND bytes of SEND and puts the first NSEND bytes of the
// reply into RECEIVE (FLAG 1: the reply ends at its "*", blanks after it).
void HLAF_DOVORXCOM(std::span<const char> SEND, std::span<char> RECEIVE,
                    const std::int32_t& FLAG, const std::int32_t& NSEND,
                    const std::int32_t& NRECEIVE, std::int32_t& IERR);

// The wind controller with N controllers: each step takes N + 19 inputs and
// gives N + 3 outputs.
void WINDF_INIT(std::string_view FIRST, const std::int32_t& N, std::string_view SECOND,
                std::int32_t& IERR);
void WINDF_STEP(const double& TIME, std::span<const double> INPUT, std::span<double> OUTPUT,
                std::int32_t& IERR);
void WINDF_FINISH(std::int32_t& IERR);

// True in every run: the bridge is always built in.
bool HLAF_ENABLED();

// The separator of the entries of a Java class path (":" on Linux).
char HLAF_GET_PATH_SEPARATOR();

}  // namespace tendra
