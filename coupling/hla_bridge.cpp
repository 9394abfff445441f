/*
 * Starts a Java virtual machine inside the process and forwards plain C++ calls to Java objects:
 * an HLA ambassador, a TCP client and a wind controller. initHLAAmbassador must succeed first; it
 * loads libjvm, creates the machine and stores the classes, objects and method identifiers in one
 * process-wide state that later calls use. Calls convert their arguments to Java values, invoke
 * the method, and turn a Java exception into a negative result with a stored text. The last status
 * decides whether the error-text functions answer from that store or ask the Java side. The HLAF
 * and WINDF functions at the end adapt this interface to callers that pass text buffers and
 * receive IERR.
 */
#include "coupling/hla_bridge.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "coupling/hla_bridge_entries.h"
#include "coupling/hla_bridge_jni.h"

#ifndef TENDRA_JDK_HOME
// Used when JAVA_HOME is unset or empty; a build can define its own value.
#define TENDRA_JDK_HOME "/usr/lib/jvm/default-java"
#endif

namespace tendra {

namespace {

// Class names use slashes, the form FindClass expects. The two ambassador names are also spliced
// into the signature of getInstance, so they must stay in this form.
constexpr const char* kAmbassadorClass = "quenbar/HLAAmbassador";
constexpr const char* kDummyClass = "quenbar/HLAAmbassador_Dummy";
constexpr const char* kLogFileMetaClass = "quenbar/LogFileMeta";
constexpr const char* kTcpClientClass = "quenbar/SimpleTCPClient";
constexpr const char* kControlHelperClass = "quenbar/ControlHelper";

constexpr const char* kNotInitialised = "ERROR: System NOT initialized";
constexpr const char* kCheckPath = "Check path to 'Quenbar.jar'";

using CreateJavaVm = jint(JNICALL*)(JavaVM**, void**, void*);

// The identifiers of the ambassador's methods, looked up once at the start.
struct AmbassadorMethods {
  // Looked up just for a start with DUMMY 0. joinFederation refuses the other mode before it would
  // use this identifier.
  jmethodID join = nullptr;
  // This one and the next are looked up just in dummy mode, and their two callers refuse to run
  // outside it.
  jmethodID join_dummy = nullptr;
  jmethodID get_log_file_meta = nullptr;
  jmethodID get_logical_time = nullptr;
  jmethodID sync = nullptr;
  jmethodID resign = nullptr;
  jmethodID get_class_handle = nullptr;
  jmethodID get_class_attribute_handle = nullptr;
  jmethodID publish = nullptr;
  jmethodID subscribe = nullptr;
  jmethodID register_object = nullptr;
  jmethodID initialize_attributes = nullptr;
  jmethodID get_attribute_size = nullptr;
  // The four value getters also serve the update functions, which fetch the Java array through
  // them in order to fill it.
  jmethodID get_integer = nullptr;
  jmethodID get_float = nullptr;
  jmethodID get_double = nullptr;
  jmethodID get_character = nullptr;
  jmethodID is_updated = nullptr;
  jmethodID get_update_time = nullptr;
  jmethodID attribute_updated = nullptr;
  jmethodID request_update = nullptr;
  jmethodID send_updates = nullptr;
  jmethodID send_ts_updates = nullptr;
  jmethodID get_objects = nullptr;
  jmethodID get_object_name = nullptr;
  jmethodID get_object = nullptr;
  jmethodID divest = nullptr;
  jmethodID acquire = nullptr;
  jmethodID inquire_owned = nullptr;
  jmethodID request_time_advance = nullptr;
  jmethodID get_error = nullptr;
  jmethodID get_detailed_error = nullptr;
};

struct MethodEntry {
  // Serves the failure text alone: a failed lookup of entry "12" is reported as "GetMethodID 12".
  const char* number;
  const char* name;
  // The JNI signature must match the Java method exactly: "(II)[I" takes two ints and returns an
  // int array. A mismatch makes the lookup fail at start-up, not at the first call.
  const char* signature;
  // A pointer to member, so that one loop can fill the fields of AmbassadorMethods from the table.
  jmethodID AmbassadorMethods::*slot;
};

// Methods 2 to 30, looked up on the class of the mode in this order.
constexpr std::array<MethodEntry, 29> kModeMethods{{
    {"2", "getLogicalTime", "()D", &AmbassadorMethods::get_logical_time},
    {"3", "synchronizationPointAchieved", "(Ljava/lang/String;)I", &AmbassadorMethods::sync},
    {"4", "resignFederate", "()I", &AmbassadorMethods::resign},
    {"5", "getClassHandle", "(Ljava/lang/String;)I", &AmbassadorMethods::get_class_handle},
    {"6", "getClassAttributeHandle", "(ILjava/lang/String;)I",
     &AmbassadorMethods::get_class_attribute_handle},
    {"7", "publishClassAttributes", "(I[I[I)I", &AmbassadorMethods::publish},
    {"8", "subscribeClassAttributes", "(I[I[I)I", &AmbassadorMethods::subscribe},
    {"9", "registerObject", "(Ljava/lang/String;I)I", &AmbassadorMethods::register_object},
    {"10", "initializeObjectAttributes", "(I[I[I)I", &AmbassadorMethods::initialize_attributes},
    {"11", "getAttributeSize", "(II)I", &AmbassadorMethods::get_attribute_size},
    {"12", "getIntegerAttribute", "(II)[I", &AmbassadorMethods::get_integer},
    {"13", "getFloatAttribute", "(II)[F", &AmbassadorMethods::get_float},
    {"14", "getDoubleAttribute", "(II)[D", &AmbassadorMethods::get_double},
    {"15", "getCharacterAttribute", "(II)[C", &AmbassadorMethods::get_character},
    {"16", "isAttributeUpdated", "(II)I", &AmbassadorMethods::is_updated},
    {"17", "getAttributeUpdateTime", "(II)D", &AmbassadorMethods::get_update_time},
    {"18", "attributeUpdated", "(II)I", &AmbassadorMethods::attribute_updated},
    {"19", "requestAttributeUpdate", "(I)I", &AmbassadorMethods::request_update},
    {"20", "sendObjectUpdates", "(I)I", &AmbassadorMethods::send_updates},
    {"21", "sendObjectUpdates", "(ID)I", &AmbassadorMethods::send_ts_updates},
    {"22", "getObjects", "(I)[I", &AmbassadorMethods::get_objects},
    {"23", "getObjectName", "(I)Ljava/lang/String;", &AmbassadorMethods::get_object_name},
    {"24", "getObject", "(Ljava/lang/String;I)I", &AmbassadorMethods::get_object},
    {"25", "divestAttributeOwnership", "(III)I", &AmbassadorMethods::divest},
    {"26", "acquireAttributeOwnership", "(III)I", &AmbassadorMethods::acquire},
    {"27", "inquireAttributeOwned", "(II)I", &AmbassadorMethods::inquire_owned},
    {"28", "requestTimeAdvance", "(D)I", &AmbassadorMethods::request_time_advance},
    {"29", "getErrorMessage", "()Ljava/lang/String;", &AmbassadorMethods::get_error},
    {"30", "getDetailedErrorMessage", "()Ljava/lang/String;",
     &AmbassadorMethods::get_detailed_error},
}};

// The fields of LogFileMeta, numbered 1 to 11 in the failure texts.
constexpr std::array<const char*, 6> kLogFileMetaLongs{"version", "startTime", "endTime",
                                                       "nstep", "dt", "startTimeLogical"};
// These follow the six long fields in the numbering: index 6 of the field identifiers is the first
// text here and is reported as field 7.
constexpr std::array<const char*, 5> kLogFileMetaTexts{"federationName", "sessionName",
                                                       "logHostName", "logUserName",
                                                       "logFileName"};

// The bridge's one process-wide state. Classes and objects are global
// references: they outlive every call.
struct HLA_BRIDGE_STATE {
  // Kept for the life of the process: the library is closed only when the entry point is not found
  // in it.
  void* jvm_library = nullptr;
  CreateJavaVm create_java_vm = nullptr;
  // The option passed to the virtual machine points into this string, so it must not change while
  // the machine is being created.
  std::string class_path_option;
  JavaVM* jvm = nullptr;
  // A JNIEnv belongs to one thread, here the one that created the virtual machine, so the calls of
  // this bridge have to be made from that thread.
  JNIEnv* env = nullptr;

  jclass ambassador_class = nullptr;
  jobject ambassador = nullptr;
  // Zero selects the live ambassador, any other value the dummy one; it decides which join and
  // which lookups are valid.
  int dummy = 0;
  // Cleared at the beginning of each start and set again once every binding has succeeded.
  bool initialised = false;
  // Set with the initialised flag but never cleared: the identifiers stay
  // usable after a failed second start.
  bool bound = false;
  AmbassadorMethods methods;
  jclass log_file_meta_class = nullptr;
  // Six long fields, then five text fields, in the order of the two name tables above.
  std::array<jfieldID, 11> log_file_meta_fields{};

  // 0 after a completed Java call, -2 after a failure recorded in the bridge, -3 when a getter
  // found no data. The error-text functions choose their source by it.
  int last_status = 0;
  // Both texts are empty optionals until a failure is stored; the detail becomes empty again when
  // a later failure brings none.
  std::optional<std::string> error_text;
  std::optional<std::string> detail_text;

  jclass tcp_client_class = nullptr;
  jmethodID tcp_client_new = nullptr;
  jmethodID send_message = nullptr;
  jmethodID get_message = nullptr;
  jobject tcp_client = nullptr;
  // A global reference to the byte array that carries messages both ways, reused from one exchange
  // to the next.
  jbyteArray link_array = nullptr;
  // Length of link_array in bytes, 0 when there is none; the two must change together.
  int link_capacity = 0;
  int link_arrays_created = 0;

  jclass control_class = nullptr;
  jobject controller = nullptr;
  // Sets the vector lengths of every step: N + 19 values in and N + 3 values out.
  std::int32_t controller_count = 0;
  bool controller_initialised = false;
};

HLA_BRIDGE_STATE& bridge() {
  static HLA_BRIDGE_STATE state;
  return state;
}

// Null until a virtual machine has been created, which is why the error helpers test it before
// use.
JNIEnv* env() { return bridge().env; }

// Besides recording and printing the text, this clears a pending Java exception, since
// ExceptionDescribe does so as a side effect. Most JNI functions may not be called while an
// exception is pending, so failure paths go through here before returning. It also works when no
// exception is pending or no virtual machine exists yet.
void reportJniError(std::string_view text) {
  setBridgeError(text);
  std::printf("%s\n", bridge().error_text->c_str());
  std::fflush(stdout);
  if (env() != nullptr) env()->ExceptionDescribe();
}

// A true result means that the exception has already been reported and cleared, so the caller has
// nothing left to do but return its failure value.
bool checkJavaException(std::string_view text) {
  if (env() == nullptr || !env()->ExceptionCheck()) return false;
  reportJniError(text);
  return true;
}

// Stricter than checkAmbassadorBound: after a failed second start this refuses, while the bound
// test still passes. The joins, the resignation and the log-file record use it.
bool checkBridgeInitialised() {
  if (bridge().initialised) return true;
  setBridgeError(kNotInitialised, kCheckPath);
  return false;
}

// The entries that rely on a join made before them still need a bound
// ambassador: without one there is nothing to call.
bool checkAmbassadorBound() {
  if (bridge().bound) return true;
  setBridgeError(kNotInitialised, kCheckPath);
  return false;
}

// Deletes a local reference at the end of its scope, so that a run of any
// number of calls keeps none.
template <class T>
class Local {
 public:
  explicit Local(T ref) : ref_(ref) {}
  ~Local() {
    // DeleteLocalRef is one of the few JNI functions allowed while an exception is pending, so
    // this destructor may run on any failure path.
    if (ref_ != nullptr && env() != nullptr) env()->DeleteLocalRef(ref_);
  }
  // A copy would delete the same reference twice.
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  T ref_;
};

// The local reference remains valid and is still deleted by its holder. Whoever stores the result
// must first delete the global reference it replaces, or the old object can never be collected.
template <class T>
T global_ref(T local) {
  return static_cast<T>(env()->NewGlobalRef(local));
}

// ---------------------------------------------------------------------------
// Start-up

std::string jvm_library_path() {
  // JAVA_HOME=/opt/jdk gives /opt/jdk/lib/server/libjvm.so.
  const char* home = std::getenv("JAVA_HOME");
  const std::string base = (home != nullptr && *home != '\0') ? home : TENDRA_JDK_HOME;
  return base + "/lib/server/libjvm.so";
}

// libjvm is loaded only here, so that a run without HLA needs no Java.
bool load_jvm_library() {
  auto& s = bridge();
  // A later start reuses the entry point and does not read JAVA_HOME again.
  if (s.create_java_vm != nullptr) return true;
  const std::string path = jvm_library_path();
  // RTLD_NOW resolves the library's symbols here, so an incomplete library fails at this call and
  // not in the middle of a run.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* create = library != nullptr ? dlsym(library, "JNI_CreateJavaVM") : nullptr;
  if (create == nullptr) {
    // dlerror describes the latest failure and clears it, so it has to be read before dlclose
    // below.
    const char* why = dlerror();
    setBridgeError(std::string("initHLAAmbassador - ") + (why != nullptr ? why : path.c_str()),
                   "Set JAVA_HOME to a Java runtime with lib/server/libjvm.so");
    std::printf("%s\n", s.error_text->c_str());
    std::fflush(stdout);
    if (library != nullptr) dlclose(library);
    return false;
  }
  s.jvm_library = library;
  s.create_java_vm = reinterpret_cast<CreateJavaVm>(create);
  return true;
}

bool create_java_vm(const char* classPath) {
  auto& s = bridge();
  s.class_path_option = std::string("-Djava.class.path=") + classPath;
  // The options keep plain pointers into these strings, so the array has to live until the
  // creation call returns.
  std::array<std::string, 4> rest{"-Xms32m", "-Xmx128m", "-Xincgc", "-Dnodns=true"};
  // One entry for the class path and four for the fixed options; the count must match, because
  // nOptions is taken from this array.
  std::array<JavaVMOption, 5> options{};
  options[0].optionString = s.class_path_option.data();
  for (std::size_t k = 0; k < rest.size(); ++k) options[k + 1].optionString = rest[k].data();
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_2;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // Lets the virtual machine start even if it does not know one of the -X options above.
  args.ignoreUnrecognized = JNI_TRUE;
  JavaVM* jvm = nullptr;
  void* created_env = nullptr;
  // JNI does not support a second virtual machine in one process, so a second start fails here.
  // The stored machine and environment are assigned only after success and keep serving the calls
  // that need just a bound ambassador.
  if (s.create_java_vm(&jvm, &created_env, &args) < 0) {
    reportJniError("initHLAAmbassador - JNI_CreateJavaVM");
    return false;
  }
  s.jvm = jvm;
  s.env = static_cast<JNIEnv*>(created_env);
  return true;
}

bool lookup_method(jclass cls, const char* name, const char* signature, const char* number,
                   jmethodID& id) {
  // GetMethodID gives null with a Java exception pending when the name or signature is not found;
  // reporting clears the exception. The caller's slot is then null, so binding must stop.
  id = env()->GetMethodID(cls, name, signature);
  if (id != nullptr) return true;
  reportJniError(std::string("initHLAAmbassador - GetMethodID ") + number);
  return false;
}

// Looks up the class of the chosen mode and obtains its object from the static getInstance method.
// The stored references are replaced only when both are in hand, so a failure on the way leaves
// the earlier ambassador in place.
bool bind_ambassador() {
  auto& s = bridge();
  const char* class_name = s.dummy != 0 ? kDummyClass : kAmbassadorClass;
  Local<jclass> cls(env()->FindClass(class_name));
  if (!cls) {
    if (s.dummy != 0) {
      // The lookup exception is cleared without being printed, because the text stored next
      // explains this case better than a Java stack trace. It has to be cleared before further JNI
      // calls.
      env()->ExceptionClear();
      setBridgeError("HLAAmbassador_Dummy class not found", "Quenbar.jar probably to old");
    } else {
      reportJniError("initHLAAmbassador - FindClass");
    }
    return false;
  }
  // For the live class this becomes "()Lquenbar/HLAAmbassador;": no arguments, returning an object
  // of that same class.
  const std::string instance_signature = std::string("()L") + class_name + ";";
  const jmethodID get_instance =
      env()->GetStaticMethodID(cls.get(), "getInstance", instance_signature.c_str());
  if (get_instance == nullptr) {
    reportJniError("initHLAAmbassador - GetStaticMethodID");
    return false;
  }
  Local<jobject> instance(env()->CallStaticObjectMethod(cls.get(), get_instance));
  // JNI returns null when the method threw, so this one test covers an exception as well as a null
  // instance.
  if (!instance) {
    reportJniError("initHLAAmbassador - CallStaticObjectMethod");
    return false;
  }
  // The earlier global references are released before the new ones overwrite them.
  if (s.ambassador != nullptr) env()->DeleteGlobalRef(s.ambassador);
  if (s.ambassador_class != nullptr) env()->DeleteGlobalRef(s.ambassador_class);
  s.ambassador = global_ref(instance.get());
  s.ambassador_class = global_ref(cls.get());
  return true;
}

// Needs ambassador_class, so it runs after bind_ambassador. Method identifiers stay valid while
// their class is loaded, which the global reference to the class ensures.
bool bind_mode_methods() {
  auto& s = bridge();
  AmbassadorMethods& m = s.methods;
  jclass cls = s.ambassador_class;
  if (s.dummy == 0) {
    if (!lookup_method(cls, "joinFederation",
                       "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;D)I", "1",
                       m.join))
      return false;
  } else {
    // The argument order differs from the live join: two texts, the int flag, then the time as a
    // double.
    if (!lookup_method(cls, "joinFederation", "(Ljava/lang/String;Ljava/lang/String;ID)I", "1d1",
                       m.join_dummy))
      return false;
    Local<jclass> meta(env()->FindClass(kLogFileMetaClass));
    if (!meta) {
      reportJniError("initHLAAmbassador - FindClass 2");
      return false;
    }
    const std::string meta_signature = std::string("()L") + kLogFileMetaClass + ";";
    if (!lookup_method(cls, "getLogFileMeta", meta_signature.c_str(), "1d2",
                       m.get_log_file_meta))
      return false;
    for (std::size_t k = 0; k < s.log_file_meta_fields.size(); ++k) {
      const bool is_long = k < kLogFileMetaLongs.size();
      // For k = 8 the name is kLogFileMetaTexts[2], "logHostName"; for k below 6 it comes from the
      // long fields.
      const char* name = is_long ? kLogFileMetaLongs[k] : kLogFileMetaTexts[k - kLogFileMetaLongs.size()];
      s.log_file_meta_fields[k] =
          env()->GetFieldID(meta.get(), name, is_long ? "J" : "Ljava/lang/String;");
      if (s.log_file_meta_fields[k] == nullptr) {
        reportJniError("initHLAAmbassador - GetFieldID " + std::to_string(k + 1));
        return false;
      }
    }
    if (s.log_file_meta_class != nullptr) env()->DeleteGlobalRef(s.log_file_meta_class);
    // The class is kept so that it stays loaded and the field identifiers found above remain
    // valid.
    s.log_file_meta_class = global_ref(meta.get());
  }
  for (const MethodEntry& e : kModeMethods) {
    // The first missing method ends the start, so the text names that one.
    if (!lookup_method(cls, e.name, e.signature, e.number, m.*e.slot)) return false;
  }
  return true;
}

// Bound in both modes, although the link itself opens later.
bool bind_tcp_client() {
  auto& s = bridge();
  Local<jclass> cls(env()->FindClass(kTcpClientClass));
  if (!cls) {
    reportJniError("initHLAAmbassador - FindClass SimpleTCPClient");
    return false;
  }
  // "<init>" is the JNI name of a constructor, and its signature returns void. The || chain stops
  // at the first failure, so no lookup runs after one that failed.
  if (!lookup_method(cls.get(), "<init>", "(Ljava/lang/String;I)V", "31", s.tcp_client_new) ||
      !lookup_method(cls.get(), "sendMessage", "([B)V", "32", s.send_message) ||
      !lookup_method(cls.get(), "getMessage", "([BI)V", "33", s.get_message))
    return false;
  if (s.tcp_client_class != nullptr) env()->DeleteGlobalRef(s.tcp_client_class);
  s.tcp_client_class = global_ref(cls.get());
  return true;
}

// ---------------------------------------------------------------------------
// Calls of the ambassador's methods

jstring new_string(const char* text) { return env()->NewStringUTF(text); }

// The Java text of `text`; a failure is reported under `failure`.
Local<jstring> java_string(const char* text, std::string_view failure) {
  // NewStringUTF expects modified UTF-8, which equals ASCII for plain text, and gives null when
  // the string cannot be made.
  const jstring j = new_string(text);
  if (j == nullptr) reportJniError(failure);
  // The holder is built directly in the caller's variable, which works although Local cannot be
  // copied. The caller tests it and returns -2 when it is empty.
  return Local<jstring>(j);
}

// A Java int array of the first n values of a caller's array; null (the
// failure reported under text) when it cannot be made.
jintArray new_int_array(std::span<const std::int32_t> values, int n, const std::string& text) {
  jintArray array = env()->NewIntArray(n);
  // The copy reads n values from a raw pointer without a check of its own, so the caller must have
  // compared n with the list length. For n = 0 an empty array is passed on.
  if (array != nullptr && n > 0)
    env()->SetIntArrayRegion(array, 0, n, reinterpret_cast<const jint*>(values.data()));
  if (array == nullptr || env()->ExceptionCheck()) {
    // The array is dropped even when just the copy failed, so a half-filled list never reaches
    // Java.
    if (array != nullptr) env()->DeleteLocalRef(array);
    reportJniError(text);
    return nullptr;
  }
  return array;
}

// The int result of a Java call, -2 after an exception.
int int_result(jint result, std::string_view failure) {
  if (checkJavaException(failure)) return -2;
  // The status becomes 0 even when the Java method returned a negative code: the call itself
  // worked, so the error-text functions then ask the Java side for its own message. A negative
  // result other than an exception's -2 is passed on unchanged.
  bridge().last_status = 0;
  return result;
}

// publish, subscribe and initialise: class or object, two int lists of n.
int call_with_two_lists(jmethodID method, std::string_view name, int handle,
                        std::span<const std::int32_t> first, std::span<const std::int32_t> second,
                        int n) {
  if (!checkAmbassadorBound()) return -2;
  // Both lists must hold n values, because the arrays below are filled through raw pointers. With
  // n = 5 and lists of 5 and 4 the call is refused and Java sees nothing.
  if (n > 0 && (static_cast<std::size_t>(n) > first.size() ||
                static_cast<std::size_t>(n) > second.size())) {
    setBridgeError(std::string(name) + " - n larger than its lists",
                   "n = " + std::to_string(n) + ", lists of " + std::to_string(first.size()) +
                       " and " + std::to_string(second.size()));
    return -2;
  }
  const std::string prefix(name);
  // Each holder frees its array on leaving the function, so the first is also released when the
  // second cannot be made.
  Local<jintArray> a(new_int_array(first, n, prefix + " - NewIntArray 1"));
  if (!a) return -2;
  Local<jintArray> b(new_int_array(second, n, prefix + " - NewIntArray 2"));
  if (!b) return -2;
  const jint r = env()->CallIntMethod(bridge().ambassador, method, static_cast<jint>(handle),
                                      a.get(), b.get());
  return int_result(r, prefix + " - CallIntMethod");
}

// A named lookup: text argument, then an int.
int call_with_name(jmethodID method, std::string_view name, const char* text, int handle) {
  // Serves registerObject and getObject, whose Java methods share the argument order text, int.
  if (!checkAmbassadorBound()) return -2;
  const std::string prefix(name);
  const Local<jstring> j = java_string(text, prefix + " - NewStringUTF");
  if (!j) return -2;
  const jint r =
      env()->CallIntMethod(bridge().ambassador, method, j.get(), static_cast<jint>(handle));
  return int_result(r, prefix + " - CallIntMethod");
}

// The arguments travel through a C variadic call, which converts nothing to the Java types.
// Callers therefore cast each one to jint or jdouble to agree with the method's signature.
template <class... Args>
int call_int(jmethodID method, std::string_view failure, Args... args) {
  if (!checkAmbassadorBound()) return -2;
  const jint r = env()->CallIntMethod(bridge().ambassador, method, args...);
  return int_result(r, failure);
}

// The stored value array of an attribute from the getter; a pending
// exception is reported under failure before the null test, so that it is
// neither taken for missing data nor left pending.
template <class Array>
bool fetch_value_array(jmethodID getter, int object, int attribute, std::string_view failure,
                       Array& array) {
  // Returns true with a null array when Java answered without data, and false just after an
  // exception. The two callers treat the null differently: a getter returns -3, an update returns
  // -2.
  array = static_cast<Array>(env()->CallObjectMethod(
      bridge().ambassador, getter, static_cast<jint>(object), static_cast<jint>(attribute)));
  if (checkJavaException(failure)) {
    if (array != nullptr) env()->DeleteLocalRef(array);
    array = nullptr;
    return false;
  }
  return true;
}

// A value longer than the caller's buffer is refused whole: copying it
// would overrun the buffer, cutting it would pass a wrong value on.
bool fits(std::string_view entry, std::size_t java_length, std::size_t buffer_length,
          const char* what) {
  // An exact fit passes: 4 elements go into a buffer of 4, while 5 are refused.
  if (java_length <= buffer_length) return true;
  setBridgeError(std::string(entry) + " - value longer than the " + what,
                 "Value of " + std::to_string(java_length) + " elements, " + what + " of " +
                     std::to_string(buffer_length));
  return false;
}

// Shared path of the four getters: fetch the Java array, compare its length with the destination,
// then let read_region copy it. Results are 0 for a copied value, -2 for a failure and -3 for no
// data; in the last two cases before copying, the destination is untouched.
template <class T, class Array, class Read>
int get_attribute(jmethodID getter, std::string_view entry, const char* failure, int object,
                  int attribute, std::span<T> destination, Read read_region) {
  if (!checkAmbassadorBound()) return -2;
  Array array = nullptr;
  if (!fetch_value_array(getter, object, attribute, failure, array)) return -2;
  if (array == nullptr) {
    // Recorded by hand, without a stored text, so that the error-text functions answer "No data
    // available".
    bridge().last_status = -3;
    return -3;
  }
  Local<Array> held(array);
  const jsize length = env()->GetArrayLength(array);
  // The length comes from Java, so the caller's buffer may be longer; elements past the value keep
  // what they held.
  if (!fits(entry, static_cast<std::size_t>(length), destination.size(), "destination"))
    return -2;
  read_region(array, length, destination.data());
  // The 0 stands for success; the call is made for its exception check, which catches a failure
  // inside read_region.
  return int_result(0, failure);
}

// Shared path of the four updates: fetch the array through the getter, overwrite its elements in
// place, then call attributeUpdated. This relies on the getter handing out the stored array
// itself. The attribute must already have one, since no array is created here.
template <class T, class Array, class Write>
int update_attribute(jmethodID getter, std::string_view entry, int object, int attribute,
                     std::span<const T> source, const char* set_failure, Write write_region) {
  if (!checkAmbassadorBound()) return -2;
  const std::string prefix(entry);
  Array array = nullptr;
  if (!fetch_value_array(getter, object, attribute, prefix + " - CallObjectMethod", array))
    return -2;
  if (array == nullptr) {
    // A missing array is a failure here, not the -3 of the getters, because there is nowhere to
    // write the new value.
    reportJniError(prefix + " - CallObjectMethod");
    return -2;
  }
  {
    Local<Array> held(array);
    const jsize length = env()->GetArrayLength(array);
    // The attribute's length decides how much is written: with 3 elements and a source of 10, the
    // first 3 are used, while a source of 2 is refused.
    if (!fits(entry, static_cast<std::size_t>(length), source.size(), "source")) return -2;
    if (!write_region(array, length, source.data())) {
      reportJniError(set_failure);
      return -2;
    }
  }
  // Reached just after a complete write, so Java is not told of an update that failed. The array's
  // local reference was released at the end of the block above.
  const jint r = env()->CallIntMethod(bridge().ambassador, bridge().methods.attribute_updated,
                                      static_cast<jint>(object), static_cast<jint>(attribute));
  return int_result(r, prefix + " - CallIntMethod");
}

// Copies text into the caller's buffer as the bridge's own texts go: at most
// its size, NULs after a shorter text.
void copy_stored_text(std::string_view text, std::span<char> buffer) {
  // A text that fills the buffer gets no NUL: a buffer of 5 receives "No da" from "No data
  // available".
  const std::size_t n = std::min(text.size(), buffer.size());
  std::copy_n(text.begin(), n, buffer.begin());
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n), buffer.end(), '\0');
}

// The text of a Java string (modified UTF-8); none for a null string.
std::optional<std::string> java_text(jstring string) {
  if (string == nullptr) return std::nullopt;
  // Modified UTF-8 writes a zero character as two bytes, so building the string from the pointer
  // does not stop early at one.
  const char* chars = env()->GetStringUTFChars(string, nullptr);
  if (chars == nullptr) return std::nullopt;
  std::string text(chars);
  // The characters belong to the JVM until this call, so they are copied into text first.
  env()->ReleaseStringUTFChars(string, chars);
  return text;
}

// The ambassador's getErrorMessage or getDetailedErrorMessage; none after a
// failure, reported under failure.
std::optional<std::string> java_error_text(jmethodID method, std::string_view failure) {
  Local<jstring> string(static_cast<jstring>(env()->CallObjectMethod(bridge().ambassador, method)));
  std::optional<std::string> text;
  // The exception test comes first because the string functions may not be called with one
  // pending. A null string without an exception also leaves text empty and is reported as a
  // failure.
  if (!env()->ExceptionCheck()) text = java_text(string.get());
  if (!text) reportJniError(failure);
  return text;
}

// The texts for the analysis by the last status: "No data available" (or
// the empty detail) after a getter without data, the stored texts after a
// failure inside the bridge, else the Java side's own.
struct ErrorTextKind {
  const char* no_data;
  // The two pointers to members let the same code serve both the short text and the detail: one
  // names the stored text, the other the Java method to ask.
  std::optional<std::string> HLA_BRIDGE_STATE::*stored;
  jmethodID AmbassadorMethods::*method;
};

constexpr ErrorTextKind kErrorText{"No data available", &HLA_BRIDGE_STATE::error_text,
                                   &AmbassadorMethods::get_error};
constexpr ErrorTextKind kDetailText{"", &HLA_BRIDGE_STATE::detail_text,
                                    &AmbassadorMethods::get_detailed_error};

int error_text_into(const ErrorTextKind& kind, std::string_view failure, std::span<char> text) {
  auto& s = bridge();
  // With no failure recorded and no ambassador there is nobody to ask. Storing an error sets the
  // status to -2, so the stored-text branch below answers instead of a Java call.
  if (s.last_status == 0 && !s.bound) setBridgeError(kNotInitialised, kCheckPath);
  if (s.last_status == -3) {
    copy_stored_text(kind.no_data, text);
    return 0;
  }
  if (s.last_status != 0) {
    const std::optional<std::string>& stored = s.*kind.stored;
    // Happens for a detail when the last failure stored none.
    if (!stored) return -2;
    copy_stored_text(*stored, text);
    return 0;
  }
  // If this call fails too, the report replaces the stored text and sets the status to -2, so the
  // next request returns that failure.
  const std::optional<std::string> java = java_error_text(s.methods.*kind.method, failure);
  if (!java) return -2;
  if (!text.empty()) {
    // One byte is kept for the NUL: a 20-byte text in a buffer of 10 gives 9 bytes and a NUL.
    // Unlike copy_stored_text, this leaves the bytes after the NUL as they were.
    const std::size_t n = std::min(java->size(), text.size() - 1);
    std::copy_n(java->begin(), n, text.begin());
    text[n] = '\0';
  }
  return 0;
}

// Makes the same choice as error_text_into but returns the text whole, so nothing is cut; an empty
// optional takes the place of -2.
std::optional<std::string> error_text_of(const ErrorTextKind& kind, std::string_view failure) {
  auto& s = bridge();
  if (s.last_status == 0 && !s.bound) setBridgeError(kNotInitialised, kCheckPath);
  if (s.last_status == -3) return std::string(kind.no_data);
  if (s.last_status != 0) return s.*kind.stored;
  return java_error_text(s.methods.*kind.method, failure);
}

// ---------------------------------------------------------------------------
// Adapters of the proxies

// A text argument up to its first NUL, never beyond its buffer.
std::string text_argument(std::string_view text) {
  // Without a NUL, find gives npos and the whole buffer is taken. Trailing blanks are kept, so
  // "abc  " stays five characters long.
  return std::string(text.substr(0, text.find('\0')));
}

// Just the lowest bit counts, so both 1 and -1 are true, while 0 and 2 are false.
int logical(std::int32_t value) { return (value & 1) != 0 ? 1 : 0; }

// The first SIZE bytes of a text buffer, never more than it holds.
std::span<char> first_bytes(std::span<char> text, std::int32_t size) {
  // A negative SIZE counts as 0 and a SIZE beyond the buffer is cut to it: 80 with a buffer of 64
  // gives 64 bytes.
  return text.first(std::min<std::size_t>(static_cast<std::size_t>(std::max(size, 0)), text.size()));
}

// Handles, sizes and flags: the value itself, or -1 with the negative result in IERR.
void value_result(int result, std::int32_t& VALUE, std::int32_t& IERR) {
  // A result of 7 gives VALUE 7 and IERR 0; a result of -2 gives VALUE -1 and IERR -2. Zero is a
  // valid value.
  if (result >= 0) {
    VALUE = result;
    IERR = 0;
  } else {
    VALUE = -1;
    IERR = result;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Error store

void setBridgeError(std::string_view text, std::optional<std::string_view> detail) {
  auto& s = bridge();
  // Every recorded failure passes here, so this is what makes the error-text functions use the
  // stored texts until a later Java call completes.
  s.last_status = -2;
  s.error_text = "JNI ERROR: " + std::string(text);
  // The detail is replaced or removed together with the text, so that an old detail is never shown
  // beside a new error.
  if (detail)
    s.detail_text = std::string(*detail);
  else
    s.detail_text.reset();
}

// Gives null before the first successful creation of a virtual machine.
JNIEnv* hla_bridge_env() { return bridge().env; }

// Returns a copy of the two counters, so the caller sees the values of this moment and cannot
// change the state.
VorxLinkCache vorx_link_cache() {
  return VorxLinkCache{bridge().link_capacity, bridge().link_arrays_created};
}

// ---------------------------------------------------------------------------
// Start-up and binding

int initHLAAmbassador(const char* classPath, int DUMMY) {
  // The order of the steps matters: each later one needs the environment, and the method lookups
  // need the class found by bind_ambassador. The flag is cleared first, so a start that fails
  // anywhere leaves the bridge uninitialised with the reason in the error store.
  auto& s = bridge();
  s.initialised = false;
  s.dummy = DUMMY;
  if (!load_jvm_library() || !create_java_vm(classPath)) return -2;
  if (!bind_ambassador() || !bind_mode_methods() || !bind_tcp_client()) return -2;
  // A byte array left from an earlier start is dropped and its capacity zeroed, so that the first
  // exchange makes a new one.
  if (s.link_array != nullptr) env()->DeleteGlobalRef(s.link_array);
  s.link_array = nullptr;
  s.link_capacity = 0;
  // Set at the very end, once every identifier is known. The status is reset with them, so that a
  // text request after a good start does not return an older failure.
  s.initialised = true;
  s.bound = true;
  s.last_status = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Ambassador operations

int joinFederation(const char* host, int port, const char* federation, const char* federate,
                   double time) {
  auto& s = bridge();
  if (!checkBridgeInitialised()) return -2;
  // In dummy mode the live join was not looked up on the current class, so calling on would use an
  // identifier that does not belong to it.
  if (s.dummy != 0) {
    setBridgeError("HLA state error", "Call to 'joinFederation' illegal in 'dummyHLA mode'");
    return -2;
  }
  // Each text is tested before the next is made, because no further string may be created while an
  // exception is pending. The numbers in the failure texts tell which one failed.
  const Local<jstring> j1 = java_string(host, "joinFederation - NewStringUTF 1");
  if (!j1) return -2;
  const Local<jstring> j2 = java_string(federation, "joinFederation - NewStringUTF 2");
  if (!j2) return -2;
  const Local<jstring> j3 = java_string(federate, "joinFederation - NewStringUTF 3");
  if (!j3) return -2;
  // The arguments follow the Java order host, port, federation, federate, time, and not the order
  // in which the strings were made ready for some other call.
  const jint r = env()->CallIntMethod(s.ambassador, s.methods.join, j1.get(),
                                      static_cast<jint>(port), j2.get(), j3.get(),
                                      static_cast<jdouble>(time));
  return int_result(r, "joinFederation - CallIntMethod");
}

int joinFederationDummy(const char* recording, const char* federation, int flag, double time) {
  auto& s = bridge();
  if (!checkBridgeInitialised()) return -2;
  // The mirror image of the test in joinFederation: the dummy join belongs to the other class.
  if (s.dummy == 0) {
    setBridgeError("HLA state error", "Call to 'joinFederationDummy' illegal in 'HLA mode'");
    return -2;
  }
  const Local<jstring> j1 = java_string(recording, "joinFederation - NewStringUTF 1");
  if (!j1) return -2;
  const Local<jstring> j2 = java_string(federation, "joinFederation - NewStringUTF 2");
  if (!j2) return -2;
  const jint r = env()->CallIntMethod(s.ambassador, s.methods.join_dummy, j1.get(), j2.get(),
                                      static_cast<jint>(flag), static_cast<jdouble>(time));
  return int_result(r, "joinFederation - CallIntMethod");
}

std::optional<LOG_FILE_META_RECORD> getLogFileMeta() {
  auto& s = bridge();
  if (!checkBridgeInitialised()) return std::nullopt;
  if (s.dummy == 0) {
    setBridgeError("HLA state error", "Call to 'getLogFileMeta' illegal in 'HLA mode'");
    return std::nullopt;
  }
  Local<jobject> meta(env()->CallObjectMethod(s.ambassador, s.methods.get_log_file_meta));
  // A null object cannot be read, and the field functions below may not run with an exception
  // pending; both cases end here.
  if (!meta || env()->ExceptionCheck()) {
    reportJniError("getLogFileMeta - CallObjectMethod");
    return std::nullopt;
  }
  LOG_FILE_META_RECORD record;
  // The order must match kLogFileMetaLongs, since position k of this array receives field
  // identifier k.
  std::array<std::int64_t*, 6> longs{&record.version, &record.startTime, &record.endTime,
                                     &record.nstep,   &record.dt,        &record.startTimeLogical};
  // The order must match kLogFileMetaTexts. Text 2 reads field identifier 6 + 2 = 8,
  // "logHostName"; a null Java text becomes an empty string.
  std::array<std::string*, 5> texts{&record.federationName, &record.sessionName,
                                    &record.logHostName, &record.logUserName,
                                    &record.logFileName};
  for (std::size_t k = 0; k < longs.size(); ++k)
    *longs[k] = env()->GetLongField(meta.get(), s.log_file_meta_fields[k]);
  for (std::size_t k = 0; k < texts.size(); ++k) {
    // The holder releases each text reference before the next is fetched.
    Local<jstring> text(static_cast<jstring>(
        env()->GetObjectField(meta.get(), s.log_file_meta_fields[longs.size() + k])));
    *texts[k] = java_text(text.get()).value_or("");
  }
  s.last_status = 0;
  return record;
}

double getLogicalTime() {
  // Failure is signalled by -1.0, as the result itself is the time; the reason is in the error
  // store.
  if (!checkAmbassadorBound()) return -1.0;
  const jdouble t = env()->CallDoubleMethod(bridge().ambassador, bridge().methods.get_logical_time);
  if (checkJavaException("getLogicalTime - CallDoubleMethod")) return -1.0;
  bridge().last_status = 0;
  return t;
}

int synchronizationPointAchieved(const char* label) {
  if (!checkAmbassadorBound()) return -2;
  const Local<jstring> j = java_string(label, "synchronizationPointAchived - NewStringUTF");
  if (!j) return -2;
  const jint r = env()->CallIntMethod(bridge().ambassador, bridge().methods.sync, j.get());
  return int_result(r, "synchronizationPointAcheived - CallIntMethod");
}

int resignFederate() {
  // This test comes on top of the one in call_int, so that after a failed second start a
  // resignation is refused although the ambassador is still bound.
  if (!checkBridgeInitialised()) return -2;
  return call_int(bridge().methods.resign, "resignFederate - CallIntMethod");
}

int getClassHandle(const char* name) {
  if (!checkAmbassadorBound()) return -2;
  const Local<jstring> j = java_string(name, "getClassHandle - NewStringUTF");
  if (!j) return -2;
  const jint r =
      env()->CallIntMethod(bridge().ambassador, bridge().methods.get_class_handle, j.get());
  return int_result(r, "getClassHandle - CallIntMethod");
}

int getClassAttributeHandle(int classHandle, const char* name) {
  if (!checkAmbassadorBound()) return -2;
  const Local<jstring> j = java_string(name, "getClassAttributeHandle - NewStringUTF");
  if (!j) return -2;
  // The Java method takes the class before the name, the reverse of what call_with_name passes, so
  // the call is written out here.
  const jint r = env()->CallIntMethod(bridge().ambassador,
                                      bridge().methods.get_class_attribute_handle,
                                      static_cast<jint>(classHandle), j.get());
  return int_result(r, "getClassAttributeHandle - CallIntMethod");
}

int publishClassAttributes(int classHandle, std::span<const std::int32_t> handles,
                           std::span<const std::int32_t> types, int n) {
  return call_with_two_lists(bridge().methods.publish, "publishClassAttributes", classHandle,
                             handles, types, n);
}

int subscribeClassAttributes(int classHandle, std::span<const std::int32_t> handles,
                             std::span<const std::int32_t> types, int n) {
  return call_with_two_lists(bridge().methods.subscribe, "subsribeClassAttributes", classHandle,
                             handles, types, n);
}

int registerObject(const char* name, int classHandle) {
  return call_with_name(bridge().methods.register_object, "registerObject", name, classHandle);
}

int getObject(const char* name, int classHandle) {
  return call_with_name(bridge().methods.get_object, "getObject", name, classHandle);
}

int initializeObjectAttributes(int object, std::span<const std::int32_t> handles,
                               std::span<const std::int32_t> sizes, int n) {
  return call_with_two_lists(bridge().methods.initialize_attributes,
                             "initializeObjectAttributes", object, handles, sizes, n);
}

int getAttributeSize(int object, int attribute) {
  return call_int(bridge().methods.get_attribute_size, "getAttributeSize - CallIntMethod",
                  static_cast<jint>(object), static_cast<jint>(attribute));
}

int getIntegerAttribute(int object, int attribute, std::span<std::int32_t> destination) {
  return get_attribute<std::int32_t, jintArray>(
      bridge().methods.get_integer, "getIntegerAttribute",
      "getIntegerAttribute - GetIntArrayRegion", object, attribute, destination,
      [](jintArray a, jsize n, std::int32_t* to) {
        // jint is a 32-bit integer, so the destination can be filled directly through the cast.
        env()->GetIntArrayRegion(a, 0, n, reinterpret_cast<jint*>(to));
      });
}

int getFloatAttribute(int object, int attribute, std::span<float> destination) {
  return get_attribute<float, jfloatArray>(
      bridge().methods.get_float, "getFloatAttribute", "getFloatAttribute - GetFloatArrayRegion",
      object, attribute, destination,
      [](jfloatArray a, jsize n, float* to) { env()->GetFloatArrayRegion(a, 0, n, to); });
}

int getDoubleAttribute(int object, int attribute, std::span<double> destination) {
  return get_attribute<double, jdoubleArray>(
      bridge().methods.get_double, "getDoubleAttribute",
      "getDoubleAttribute - GetDoubleArrayRegion", object, attribute, destination,
      [](jdoubleArray a, jsize n, double* to) { env()->GetDoubleArrayRegion(a, 0, n, to); });
}

int getCharacterAttribute(int object, int attribute, std::span<char> destination) {
  constexpr const char* failure = "getCharacterAttribute - GetPrimitiveArrayCritical";
  // The copying function has no result of its own, so it signals a failed access to the characters
  // through this flag.
  bool held = true;
  const int r = get_attribute<char, jcharArray>(
      bridge().methods.get_character, "getCharacterAttribute", failure, object, attribute,
      destination, [&held](jcharArray a, jsize n, char* to) {
        // Between this call and the release no other JNI function may be called; the loop in
        // between just copies bytes.
        auto* chars = static_cast<jchar*>(env()->GetPrimitiveArrayCritical(a, nullptr));
        if (chars == nullptr) {
          held = false;
          return;
        }
        // One byte per character: the low 8 bits.
        for (jsize k = 0; k < n; ++k) to[k] = static_cast<char>(chars[k] & 0xFF);
        // JNI_ABORT releases the characters without writing them back, as they were only read.
        env()->ReleasePrimitiveArrayCritical(a, chars, JNI_ABORT);
      });
  // get_attribute has already returned 0 and cleared the status although nothing was copied.
  // Reporting sets the status back to -2; other results pass unchanged.
  if (r == 0 && !held) {
    reportJniError(failure);
    return -2;
  }
  return r;
}

int updateIntegerAttribute(int object, int attribute, std::span<const std::int32_t> source) {
  return update_attribute<std::int32_t, jintArray>(
      bridge().methods.get_integer, "updateIntegerAttribute", object, attribute, source,
      "updateIntegerAttribute - SetIntArrayRegion",
      [](jintArray a, jsize n, const std::int32_t* from) {
        env()->SetIntArrayRegion(a, 0, n, reinterpret_cast<const jint*>(from));
        // Tells update_attribute whether the elements were written; on false it reports the
        // failure and skips the attributeUpdated call.
        return !env()->ExceptionCheck();
      });
}

int updateFloatAttribute(int object, int attribute, std::span<const float> source) {
  return update_attribute<float, jfloatArray>(
      bridge().methods.get_float, "updateFloatAttribute", object, attribute, source,
      "updateFloatAttribute - SetFloatArrayRegion", [](jfloatArray a, jsize n, const float* from) {
        env()->SetFloatArrayRegion(a, 0, n, from);
        return !env()->ExceptionCheck();
      });
}

int updateDoubleAttribute(int object, int attribute, std::span<const double> source) {
  return update_attribute<double, jdoubleArray>(
      bridge().methods.get_double, "updateDoubleAttribute", object, attribute, source,
      "updateDoubleAttribute - SetDoubleArrayRegion",
      [](jdoubleArray a, jsize n, const double* from) {
        env()->SetDoubleArrayRegion(a, 0, n, from);
        return !env()->ExceptionCheck();
      });
}

int updateCharacterAttribute(int object, int attribute, std::span<const char> source) {
  return update_attribute<char, jcharArray>(
      bridge().methods.get_character, "updateCharacterAttribute", object, attribute, source,
      "updateCharacterAttribute - GetPrimitiveArrayCritical",
      [](jcharArray a, jsize n, const char* from) {
        auto* chars = static_cast<jchar*>(env()->GetPrimitiveArrayCritical(a, nullptr));
        if (chars == nullptr) return false;
        // A byte is widened as a signed 8-bit value: 0x80 to 0xFF give
        // 0xFF80 to 0xFFFF, which the getter's low 8 bits turn back.
        for (jsize k = 0; k < n; ++k)
          chars[k] = static_cast<jchar>(static_cast<std::int16_t>(static_cast<signed char>(from[k])));
        // Mode 0 writes the characters back if the JVM gave out a copy. With JNI_ABORT, as in the
        // getter, the new value could be lost.
        env()->ReleasePrimitiveArrayCritical(a, chars, 0);
        return true;
      });
}

int isAttributeUpdated(int object, int attribute) {
  return call_int(bridge().methods.is_updated, "isAttributeUpdated - CallIntMethod",
                  static_cast<jint>(object), static_cast<jint>(attribute));
}

double getAttributeUpdateTime(int object, int attribute) {
  // Failures give -2.0 here, not the -1.0 of getLogicalTime; HLAF_GETAUPDATETIME tests just for a
  // negative value.
  if (!checkAmbassadorBound()) return -2.0;
  const jdouble t = env()->CallDoubleMethod(bridge().ambassador, bridge().methods.get_update_time,
                                            static_cast<jint>(object), static_cast<jint>(attribute));
  if (checkJavaException("getAttributeUpdateTime - CallDoubleMethod")) return -2.0;
  bridge().last_status = 0;
  return t;
}

int requestAttributeUpdate(int object) {
  return call_int(bridge().methods.request_update, "requestAttributeUpdate - CallIntMethod",
                  static_cast<jint>(object));
}

int sendObjectUpdates(int object) {
  return call_int(bridge().methods.send_updates, "sendObjectUpdates - CallIntMethod",
                  static_cast<jint>(object));
}

int sendTSObjectUpdates(int object, double time) {
  // Uses the overload with a time; its failure text is the same as that of sendObjectUpdates.
  return call_int(bridge().methods.send_ts_updates, "sendObjectUpdates - CallIntMethod",
                  static_cast<jint>(object), static_cast<jdouble>(time));
}

int divestAttributeOwnership(int object, int attribute, int mode) {
  return call_int(bridge().methods.divest, "divestAttributeOwnership - CallIntMethod",
                  static_cast<jint>(object), static_cast<jint>(attribute),
                  static_cast<jint>(mode));
}

int acquireAttributeOwnership(int object, int attribute, int mode) {
  return call_int(bridge().methods.acquire, "acquireAttributeOwnership - CallIntMethod",
                  static_cast<jint>(object), static_cast<jint>(attribute),
                  static_cast<jint>(mode));
}

int inquireAttributeOwned(int object, int attribute) {
  return call_int(bridge().methods.inquire_owned, "inquireAttributeOwned - CallIntMethod",
                  static_cast<jint>(object), static_cast<jint>(attribute));
}

int requestTimeAdvance(double time) {
  return call_int(bridge().methods.request_time_advance, "requestTimeAdvance - CallIntMethod",
                  static_cast<jdouble>(time));
}

std::optional<std::vector<std::int32_t>> getObjects(int classHandle) {
  if (!checkAmbassadorBound()) return std::nullopt;
  Local<jintArray> array(static_cast<jintArray>(env()->CallObjectMethod(
      bridge().ambassador, bridge().methods.get_objects, static_cast<jint>(classHandle))));
  // Java must return an array even for no objects; a null counts as a failure and gives an empty
  // optional.
  if (!array || env()->ExceptionCheck()) {
    reportJniError("getObjects - CallObjectMethod");
    return std::nullopt;
  }
  const jsize n = env()->GetArrayLength(array.get());
  // One element more than Java returned, left at -1 as an end mark: objects 4 and 9 give 4, 9, -1,
  // and no objects give just -1.
  std::vector<std::int32_t> handles(static_cast<std::size_t>(n) + 1, -1);
  env()->GetIntArrayRegion(array.get(), 0, n, reinterpret_cast<jint*>(handles.data()));
  bridge().last_status = 0;
  return handles;
}

int getObjectsBuf(int classHandle, std::span<std::int32_t> buffer) {
  const std::optional<std::vector<std::int32_t>> handles = getObjects(classHandle);
  if (!handles) return -2;
  // The end mark is not copied. With 8 objects and a buffer of 5 the first 5 are stored and 5 is
  // returned, so a full buffer may mean that there were more.
  const std::size_t n = std::min(handles->size() - 1, buffer.size());
  std::copy_n(handles->begin(), n, buffer.begin());
  return static_cast<int>(n);
}

std::optional<std::string> getObjectName(int object) {
  if (!checkAmbassadorBound()) return std::nullopt;
  Local<jstring> name(static_cast<jstring>(env()->CallObjectMethod(
      bridge().ambassador, bridge().methods.get_object_name, static_cast<jint>(object))));
  std::optional<std::string> text;
  // As in java_error_text, the string is read only when no exception is pending, and a null name
  // counts as a failure.
  if (!env()->ExceptionCheck()) text = java_text(name.get());
  if (!text) {
    reportJniError("getObjectName - CallObjectMethod");
    return std::nullopt;
  }
  bridge().last_status = 0;
  return text;
}

int getErrorMessageBuf(std::span<char> text) {
  return error_text_into(kErrorText, "getErrorMessageBuf - CallObjectMethod", text);
}

int getDetailedErrorMessageBuf(std::span<char> text) {
  return error_text_into(kDetailText, "getDetailedErrorMessageBuf - CallObjectMethod", text);
}

std::optional<std::string> getErrorMessage() {
  return error_text_of(kErrorText, "getErrorMessage - CallObjectMethod");
}

std::optional<std::string> getDetailedErrorMessage() {
  return error_text_of(kDetailText, "getDetailedErrorMessage - CallObjectMethod");
}

// ---------------------------------------------------------------------------
// External-simulator link and wind controller

int initVORXCommunication(const char* host, int port) {
  auto& s = bridge();
  // The client class and its constructor are bound during the start, after the ambassador, so a
  // bound bridge has them too.
  if (!checkAmbassadorBound()) return -2;
  const Local<jstring> j = java_string(host, "initVORXCommunication - NewStringUTF 1");
  if (!j) return -2;
  Local<jobject> client(
      env()->NewObject(s.tcp_client_class, s.tcp_client_new, j.get(), static_cast<jint>(port)));
  // The exception is tested before the null so that the two cases get different texts, 1B and 1A.
  if (env()->ExceptionCheck()) {
    reportJniError("initVORXCommunication - newObject 1B");
    return -2;
  }
  if (!client) {
    reportJniError("initVORXCommunication - newObject 1A");
    return -2;
  }
  // The earlier client is given up only once the new one exists, so a failed attempt leaves the
  // existing link in use.
  if (s.tcp_client != nullptr) env()->DeleteGlobalRef(s.tcp_client);
  s.tcp_client = global_ref(client.get());
  return 0;
}

int doVORXCommunication(std::span<const char> send, std::span<char> receive, int flag,
                        int nsend, int nreceive) {
  auto& s = bridge();
  // The client is created by initVORXCommunication, which has to succeed first.
  if (s.tcp_client == nullptr) {
    reportJniError("doVORXCommunication - link not open");
    return -2;
  }
  // The receive buffer is measured against nsend because that is the number of bytes copied back
  // at the end. nreceive serves just to size the Java array.
  if (nsend < 0 || nreceive < 0 || static_cast<std::size_t>(nsend) > send.size() ||
      static_cast<std::size_t>(nsend) > receive.size()) {
    setBridgeError("doVORXCommunication - message sizes outside the buffers",
                   "NSEND " + std::to_string(nsend) + ", NRECEIVE " + std::to_string(nreceive) +
                       ", buffers of " + std::to_string(send.size()) + " and " +
                       std::to_string(receive.size()) + " bytes");
    return -2;
  }
  // One array for every exchange; a new one only for a message longer than
  // every earlier one.
  const int size = std::max(nsend, nreceive);
  // With nsend 100 and nreceive 400 the array gets 400 bytes, so a later message of 300 still fits
  // and no new array is made.
  if (s.link_array == nullptr || nsend > s.link_capacity) {
    if (s.link_array != nullptr) env()->DeleteGlobalRef(s.link_array);
    // Cleared before the new array is requested, so that a failure below leaves "no array,
    // capacity 0" and not a deleted reference.
    s.link_array = nullptr;
    s.link_capacity = 0;
    Local<jbyteArray> created(env()->NewByteArray(size));
    if (!created) {
      reportJniError("doVORXCommunication - NewByteArray");
      return -2;
    }
    s.link_array = global_ref(created.get());
    s.link_capacity = size;
    ++s.link_arrays_created;
  }
  // No JNI call while the bytes are held.
  void* bytes = env()->GetPrimitiveArrayCritical(s.link_array, nullptr);
  if (bytes == nullptr) {
    reportJniError("doVORXCommunication - GetPrimitiveArrayCritical 1");
    return -2;
  }
  std::memcpy(bytes, send.data(), static_cast<std::size_t>(nsend));
  // Mode 0 makes the bytes visible in the Java array before it is handed to the client.
  env()->ReleasePrimitiveArrayCritical(s.link_array, bytes, 0);

  env()->CallVoidMethod(s.tcp_client, s.send_message, s.link_array);
  // A failed send ends the exchange, so the program does not go on to wait for a reply; the
  // receive buffer is untouched.
  if (checkJavaException("doVORXCommunication - CallVoidMethod 1")) return -2;
  // The reply arrives in the same array that carried the message, overwriting it.
  env()->CallVoidMethod(s.tcp_client, s.get_message, s.link_array, static_cast<jint>(flag));
  if (checkJavaException("doVORXCommunication - CallVoidMethod 2")) return -2;
  env()->GetByteArrayRegion(s.link_array, 0, nsend, reinterpret_cast<jbyte*>(receive.data()));
  return 0;
}

int initWindController(const char* first, int n, const char* second) {
  auto& s = bridge();
  // Needs just a virtual machine, not a bound ambassador, hence the test of the environment alone.
  if (env() == nullptr) {
    setBridgeError(kNotInitialised, kCheckPath);
    return -2;
  }
  s.controller_count = n;
  Local<jclass> cls(env()->FindClass(kControlHelperClass));
  if (!cls) {
    reportJniError("initWindController - FindClass ControlHelper");
    return -2;
  }
  const jmethodID constructor = env()->GetMethodID(cls.get(), "<init>", "()V");
  if (constructor == nullptr) {
    reportJniError("initWindController - GetMethodID 31");
    return -2;
  }
  // The object stays local until its init method has succeeded; the global references are made
  // after that.
  Local<jobject> controller(env()->NewObject(cls.get(), constructor));
  if (env()->ExceptionCheck()) {
    reportJniError("initWindController - newObject 1B");
    return -2;
  }
  if (!controller) {
    reportJniError("initWindController - newObject 1A");
    return -2;
  }
  const jmethodID init =
      env()->GetMethodID(cls.get(), "init", "(Ljava/lang/String;ILjava/lang/String;)V");
  if (init == nullptr) {
    reportJniError("initWindController - GetMethodID init");
    return -2;
  }
  Local<jstring> j2(new_string(second));
  // The first text is not attempted when the second failed, because no string may be created with
  // an exception pending.
  Local<jstring> j1(j2 ? new_string(first) : nullptr);
  if (!j1 || !j2) {
    reportJniError("initWindController - NewStringUTF 1");
    return -2;
  }
  // The Java order is first, n, second, although the second string was created before the first.
  env()->CallVoidMethod(controller.get(), init, j1.get(), static_cast<jint>(n), j2.get());
  if (checkJavaException("initWindController - CallVoidMethod 1")) return -2;
  // Reached only after a successful init, so a failed call keeps the earlier controller object.
  if (s.controller != nullptr) env()->DeleteGlobalRef(s.controller);
  if (s.control_class != nullptr) env()->DeleteGlobalRef(s.control_class);
  s.controller = global_ref(controller.get());
  s.control_class = global_ref(cls.get());
  s.controller_initialised = true;
  return 0;
}

int windStep(double time, std::span<const double> input, std::span<double> output) {
  auto& s = bridge();
  if (!s.controller_initialised) {
    reportJniError("You must call init before step");
    return -2;
  }
  // With N = 3 the controller reads 22 values and writes 6.
  const int n_in = s.controller_count + 19;
  const int n_out = s.controller_count + 3;
  // Checked before any Java array is made, since the region copies below trust n_in and n_out.
  // Longer vectors are accepted and their extra elements ignored.
  if (static_cast<std::size_t>(n_in) > input.size() ||
      static_cast<std::size_t>(n_out) > output.size()) {
    setBridgeError("windStep - vectors shorter than N + 19 and N + 3",
                   "N = " + std::to_string(s.controller_count) + ", vectors of " +
                       std::to_string(input.size()) + " and " + std::to_string(output.size()));
    return -2;
  }
  Local<jdoubleArray> inputs(env()->NewDoubleArray(n_in));
  // Skipped when the input array could not be made, as an exception is then pending.
  Local<jdoubleArray> outputs(inputs ? env()->NewDoubleArray(n_out) : nullptr);
  if (inputs) env()->SetDoubleArrayRegion(inputs.get(), 0, n_in, input.data());
  if (!inputs || !outputs || env()->ExceptionCheck()) {
    reportJniError("windStep - SetDoubleArrayRegion");
    return -2;
  }
  const jmethodID step = env()->GetMethodID(s.control_class, "step", "(D[D[D)V");
  // The identifier is looked up at each step and not stored; control_class keeps the class loaded.
  if (step == nullptr) {
    reportJniError("windStep - GetMethodID step");
    return -2;
  }
  env()->CallVoidMethod(s.controller, step, static_cast<jdouble>(time), inputs.get(),
                        outputs.get());
  if (checkJavaException("windStep - call step")) return -2;
  // Java fills its own array during the step, so the results have to be copied out; after a failed
  // step output keeps its old values.
  env()->GetDoubleArrayRegion(outputs.get(), 0, n_out, output.data());
  return 0;
}

int windFinish() {
  auto& s = bridge();
  // Without a controller there is no object to call, and control_class is not set either.
  if (s.controller == nullptr) {
    reportJniError("windFinish - no controller");
    return -2;
  }
  const jmethodID finish = env()->GetMethodID(s.control_class, "finish", "()V");
  if (finish == nullptr) {
    reportJniError("windFinish - GetMethodID finish");
    return -2;
  }
  env()->CallVoidMethod(s.controller, finish);
  if (checkJavaException("windFinish")) return -2;
  return 0;
}

// ---------------------------------------------------------------------------
// Proxies

void HLAF_INIT(std::string_view CLASSPATH, const std::int32_t& DUMMY, std::int32_t& IERR) {
  // The temporary string lives until the whole statement ends, so its c_str() stays valid during
  // the call. The other text proxies rely on the same rule.
  IERR = initHLAAmbassador(text_argument(CLASSPATH).c_str(), logical(DUMMY));
}

void HLAF_JOIN(std::string_view HOST, const std::int32_t& PORT, std::string_view FEDERATION,
               std::string_view FEDERATE, const double& TIME, std::int32_t& IERR) {
  IERR = joinFederation(text_argument(HOST).c_str(), PORT, text_argument(FEDERATION).c_str(),
                        text_argument(FEDERATE).c_str(), TIME);
}

void HLAF_JOINDUM(std::string_view RECORDING, std::string_view FEDERATION,
                  const std::int32_t& FLAG, const double& TIME, std::int32_t& IERR) {
  // FLAG goes through logical like DUMMY above, so Java receives exactly 0 or 1.
  IERR = joinFederationDummy(text_argument(RECORDING).c_str(),
                             text_argument(FEDERATION).c_str(), logical(FLAG), TIME);
}

void HLAF_SYNC(std::string_view LABEL, std::int32_t& IERR) {
  IERR = synchronizationPointAchieved(text_argument(LABEL).c_str());
}

void HLAF_RESIGN(std::int32_t& IERR) { IERR = resignFederate(); }

void HLAF_GETCLSH(std::string_view NAME, std::int32_t& HANDLE, std::int32_t& IERR) {
  value_result(getClassHandle(text_argument(NAME).c_str()), HANDLE, IERR);
}

void HLAF_GETCLSAH(const std::int32_t& CLASS, std::string_view NAME, std::int32_t& HANDLE,
                   std::int32_t& IERR) {
  value_result(getClassAttributeHandle(CLASS, text_argument(NAME).c_str()), HANDLE, IERR);
}

void HLAF_PUBLISHCA(const std::int32_t& CLASS, std::span<const std::int32_t> HANDLES,
                    std::span<const std::int32_t> TYPES, const std::int32_t& N,
                    std::int32_t& IERR) {
  IERR = publishClassAttributes(CLASS, HANDLES, TYPES, N);
}

void HLAF_SUBSCRIBECA(const std::int32_t& CLASS, std::span<const std::int32_t> HANDLES,
                      std::span<const std::int32_t> TYPES, const std::int32_t& N,
                      std::int32_t& IERR) {
  IERR = subscribeClassAttributes(CLASS, HANDLES, TYPES, N);
}

void HLAF_REGISTEROBJ(std::string_view NAME, const std::int32_t& CLASS, std::int32_t& OBJECT,
                      std::int32_t& IERR) {
  value_result(registerObject(text_argument(NAME).c_str(), CLASS), OBJECT, IERR);
}

void HLAF_INITIALIZEOBJA(const std::int32_t& OBJECT, std::span<const std::int32_t> HANDLES,
                         std::span<const std::int32_t> SIZES, const std::int32_t& N,
                         std::int32_t& IERR) {
  IERR = initializeObjectAttributes(OBJECT, HANDLES, SIZES, N);
}

void HLAF_GETASIZE(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   std::int32_t& SIZE, std::int32_t& IERR) {
  value_result(getAttributeSize(OBJECT, ATTRIBUTE), SIZE, IERR);
}

void HLAF_GETINTA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                  std::span<std::int32_t> VALUES, std::int32_t& IERR) {
  IERR = getIntegerAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_GETFLOATA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::span<float> VALUES, std::int32_t& IERR) {
  IERR = getFloatAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_GETDPA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                 std::span<double> VALUES, std::int32_t& IERR) {
  IERR = getDoubleAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_GETCHARA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   std::span<char> TEXT, std::int32_t& IERR) {
  IERR = getCharacterAttribute(OBJECT, ATTRIBUTE, TEXT);
}

void HLAF_UPDATEINTA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                     std::span<const std::int32_t> VALUES, std::int32_t& IERR) {
  IERR = updateIntegerAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_UPDATEFLOATA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                       std::span<const float> VALUES, std::int32_t& IERR) {
  IERR = updateFloatAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_UPDATEDPA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::span<const double> VALUES, std::int32_t& IERR) {
  IERR = updateDoubleAttribute(OBJECT, ATTRIBUTE, VALUES);
}

void HLAF_UPDATECHARA(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                      std::span<const char> TEXT, std::int32_t& IERR) {
  IERR = updateCharacterAttribute(OBJECT, ATTRIBUTE, TEXT);
}

void HLAF_ISAUPDATED(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                     std::int32_t& FLAG, std::int32_t& IERR) {
  value_result(isAttributeUpdated(OBJECT, ATTRIBUTE), FLAG, IERR);
}

void HLAF_GETAUPDATETIME(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                         double& TIME, std::int32_t& IERR) {
  const double t = getAttributeUpdateTime(OBJECT, ATTRIBUTE);
  // Any negative time is taken as a failure: -2.0 from the bridge gives TIME -1.0 and IERR -1, not
  // -2. A time of 0 is valid.
  if (t >= 0.0) {
    TIME = t;
    IERR = 0;
  } else {
    TIME = -1.0;
    IERR = -1;
  }
}

void HLAF_SENDOBJUPDATES(const std::int32_t& OBJECT, std::int32_t& IERR) {
  IERR = sendObjectUpdates(OBJECT);
}

void HLAF_SENDTSOBJUPDATES(const std::int32_t& OBJECT, const double& TIME, std::int32_t& IERR) {
  IERR = sendTSObjectUpdates(OBJECT, TIME);
}

void HLAF_GETOBJ(std::string_view NAME, const std::int32_t& CLASS, std::int32_t& OBJECT,
                 std::int32_t& IERR) {
  value_result(getObject(text_argument(NAME).c_str(), CLASS), OBJECT, IERR);
}

void HLAF_DIVESTAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                   const std::int32_t& MODE, std::int32_t& IERR) {
  IERR = divestAttributeOwnership(OBJECT, ATTRIBUTE, MODE);
}

void HLAF_ACQUIREAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    const std::int32_t& MODE, std::int32_t& IERR) {
  IERR = acquireAttributeOwnership(OBJECT, ATTRIBUTE, MODE);
}

void HLAF_INQUIREAO(const std::int32_t& OBJECT, const std::int32_t& ATTRIBUTE,
                    std::int32_t& OWNED, std::int32_t& IERR) {
  value_result(inquireAttributeOwned(OBJECT, ATTRIBUTE), OWNED, IERR);
}

void HLAF_REQTIMEADV(const double& TIME, std::int32_t& IERR) { IERR = requestTimeAdvance(TIME); }

void HLAF_GETERROR(std::span<char> TEXT, const std::int32_t& SIZE, std::int32_t& IERR) {
  // The caller's SIZE limits how much of TEXT is written, even when the buffer itself is longer.
  IERR = getErrorMessageBuf(first_bytes(TEXT, SIZE));
}

void HLAF_GETDETAILEDERROR(std::span<char> TEXT, const std::int32_t& SIZE, std::int32_t& IERR) {
  IERR = getDetailedErrorMessageBuf(first_bytes(TEXT, SIZE));
}

void HLAF_INITVORXCOM(std::string_view HOST, const std::int32_t& PORT, std::int32_t& IERR) {
  IERR = initVORXCommunication(text_argument(HOST).c_str(), PORT);
}

void HLAF_DOVORXCOM(std::span<const char> SEND, std::span<char> RECEIVE,
                    const std::int32_t& FLAG, const std::int32_t& NSEND,
                    const std::int32_t& NRECEIVE, std::int32_t& IERR) {
  IERR = doVORXCommunication(SEND, RECEIVE, FLAG, NSEND, NRECEIVE);
}

void WINDF_INIT(std::string_view FIRST, const std::int32_t& N, std::string_view SECOND,
                std::int32_t& IERR) {
  IERR = initWindController(text_argument(FIRST).c_str(), N, text_argument(SECOND).c_str());
}

void WINDF_STEP(const double& TIME, std::span<const double> INPUT, std::span<double> OUTPUT,
                std::int32_t& IERR) {
  IERR = windStep(TIME, INPUT, OUTPUT);
}

void WINDF_FINISH(std::int32_t& IERR) { IERR = windFinish(); }

// A constant answer that does not depend on whether HLAF_INIT was called or succeeded.
bool HLAF_ENABLED() { return true; }

// Linux joins class-path entries with ":"; a ";" would make one bad entry.
char HLAF_GET_PATH_SEPARATOR() { return ':'; }

}  // namespace tendra
