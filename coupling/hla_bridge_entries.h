// The entry points of the HLA bridge behind the proxies of hla_bridge.h, and
// the bridge's error store. The analysis goes through the proxies; these are
// for the adapters, for the entries that have no proxy and for tests.
// Texts going in are NUL-terminated. Integer results: the Java method's own,
// -2 for a failure inside the bridge (a text stored, and printed on standard
// output for a failed JNI step), -3 for a getter without data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tendra {

// Meta data of the recording federate's log (times as the library gives them).
struct LOG_FILE_META_RECORD {
  std::int64_t version = 0;
  std::int64_t startTime = 0;
  std::int64_t endTime = 0;
  std::int64_t nstep = 0;
  std::int64_t dt = 0;
  std::int64_t startTimeLogical = 0;
  std::string federationName;
  std::string sessionName;
  std::string logHostName;
  std::string logUserName;
  std::string logFileName;
};

// Stores "JNI ERROR: " TEXT as the error text and DETAIL (or none) as the
// detail text, and sets the last status to -2. Prints nothing.
void setBridgeError(std::string_view text, std::optional<std::string_view> detail = std::nullopt);

// Loads libjvm ($JAVA_HOME/lib/server, else the build's JDK), starts the
// virtual machine and binds the ambassador of the mode (DUMMY 1: recording
// federate). 0, or -2 with the failure stored.
int initHLAAmbassador(const char* classPath, int DUMMY);

int joinFederation(const char* host, int port, const char* federation, const char* federate,
                   double time);
int joinFederationDummy(const char* recording, const char* federation, int flag, double time);
std::optional<LOG_FILE_META_RECORD> getLogFileMeta();
double getLogicalTime();
int synchronizationPointAchieved(const char* label);
int resignFederate();
int getClassHandle(const char* name);
int getClassAttributeHandle(int classHandle, const char* name);
int publishClassAttributes(int classHandle, std::span<const std::int32_t> handles,
                           std::span<const std::int32_t> types, int n);
int subscribeClassAttributes(int classHandle, std::span<const std::int32_t> handles,
                             std::span<const std::int32_t> types, int n);
int registerObject(const char* name, int classHandle);
int getObject(const char* name, int classHandle);
int initializeObjectAttributes(int object, std::span<const std::int32_t> handles,
                               std::span<const std::int32_t> sizes, int n);
int getAttributeSize(int object, int attribute);

// 0 with the whole value at the start of the destination, -3 without data,
// -2 (nothing copied) when the value is longer than the destination.
int getIntegerAttribute(int object, int attribute, std::span<std::int32_t> destination);
int getFloatAttribute(int object, int attribute, std::span<float> destination);
int getDoubleAttribute(int object, int attribute, std::span<double> destination);
int getCharacterAttribute(int object, int attribute, std::span<char> destination);

// Overwrite the stored value from the start of the source and mark it for
// sending; -2 (nothing taken) when the source is shorter than the value.
int updateIntegerAttribute(int object, int attribute, std::span<const std::int32_t> source);
int updateFloatAttribute(int object, int attribute, std::span<const float> source);
int updateDoubleAttribute(int object, int attribute, std::span<const double> source);
int updateCharacterAttribute(int object, int attribute, std::span<const char> source);

int isAttributeUpdated(int object, int attribute);
double getAttributeUpdateTime(int object, int attribute);
int requestAttributeUpdate(int object);
int sendObjectUpdates(int object);
int sendTSObjectUpdates(int object, double time);
int divestAttributeOwnership(int object, int attribute, int mode);
int acquireAttributeOwnership(int object, int attribute, int mode);
int inquireAttributeOwned(int object, int attribute);
int requestTimeAdvance(double time);

// The object handles of the class followed by -1; none after a failure.
std::optional<std::vector<std::int32_t>> getObjects(int classHandle);
// The first handles of the class that fit into the buffer; their count, or -2.
int getObjectsBuf(int classHandle, std::span<std::int32_t> buffer);
std::optional<std::string> getObjectName(int object);

// The error texts into TEXT by the last status (see HLAF_GETERROR); 0 or -2.
int getErrorMessageBuf(std::span<char> text);
int getDetailedErrorMessageBuf(std::span<char> text);
std::optional<std::string> getErrorMessage();
std::optional<std::string> getDetailedErrorMessage();

int initVORXCommunication(const char* host, int port);
int doVORXCommunication(std::span<const char> send, std::span<char> receive, int flag,
                        int nsend, int nreceive);
int initWindController(const char* first, int n, const char* second);
int windStep(double time, std::span<const double> input, std::span<double> output);
int windFinish();

// The link's cached byte array: its capacity in bytes and how many arrays
// were created for it so far.
struct VorxLinkCache {
  int capacity = 0;
  int created = 0;
};
VorxLinkCache vorx_link_cache();

}  // namespace tendra
