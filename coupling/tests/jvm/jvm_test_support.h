// Test helpers of the bridge tests that start a Java virtual machine: the
// stand-in library's jars, the library's static test hooks, and the skip
// under AddressSanitizer when the machine's signal handlers are not let in.
// A process starts at most one machine, so each test that starts one runs in
// a process of its own (CTest runs every discovered test so).
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "coupling/hla_bridge.h"
#include "coupling/hla_bridge_jni.h"

namespace tendra::test::jvm {

inline const std::string kQuenbarJar = TENDRA_QUENBAR_JAR;

// The test library lacking one piece: no_dummy, no_get_objects,
// no_tcp_client or no_log_file_meta.
inline std::string variant_jar(const std::string& variant) {
  return std::string(TENDRA_QUENBAR_VARIANTS) + "/" + variant + "/Quenbar.jar";
}

// Empty when a machine can run here; else why not.
inline std::string jvm_unavailable() {
#if defined(__SANITIZE_ADDRESS__)
  const char* options = std::getenv("ASAN_OPTIONS");
  const std::string o = options != nullptr ? options : "";
  for (const char* needed : {"handle_segv=0", "allow_user_segv_handler=1", "detect_leaks=0"}) {
    if (o.find(needed) == std::string::npos)
      return "the Java virtual machine runs under AddressSanitizer only with ASAN_OPTIONS="
             "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0 (CTest sets them)";
  }
#endif
  return "";
}

#define TENDRA_REQUIRE_JVM()                                           \
  do {                                                                 \
    if (const std::string why = ::tendra::test::jvm::jvm_unavailable(); \
        !why.empty())                                                  \
      GTEST_SKIP() << why;                                             \
  } while (false)

// A text as the wrappers pass it: NUL right after the last character.
inline std::string c_text(const std::string& text) { return text + '\0'; }

// Starts the bridge on the library; IERR.
inline std::int32_t start_bridge(const std::string& class_path, std::int32_t dummy = 0) {
  std::int32_t ierr = 99;
  HLAF_INIT(c_text(class_path), dummy, ierr);
  return ierr;
}

// The bridge's two error texts, up to their NUL.
struct ErrorTexts {
  std::int32_t ierr_error = 99;
  std::int32_t ierr_detail = 99;
  std::string error;
  std::string detail;
};

inline ErrorTexts error_texts() {
  ErrorTexts t;
  std::vector<char> error(200, '#');
  std::vector<char> detail(1000, '#');
  HLAF_GETERROR(error, static_cast<std::int32_t>(error.size()), t.ierr_error);
  HLAF_GETDETAILEDERROR(detail, static_cast<std::int32_t>(detail.size()), t.ierr_detail);
  t.error = std::string(error.data(), strnlen(error.data(), error.size()));
  t.detail = std::string(detail.data(), strnlen(detail.data(), detail.size()));
  return t;
}

// The static test hooks of the stand-in ambassador (quenbar.HLAAmbassador).
class AmbassadorHooks {
 public:
  AmbassadorHooks() : env_(hla_bridge_env()) {
    cls_ = env_ != nullptr ? env_->FindClass("quenbar/HLAAmbassador") : nullptr;
  }

  bool ready() const { return cls_ != nullptr; }

  // The journal lines since the last call.
  std::vector<std::string> journal() {
    std::vector<std::string> lines;
    std::string text = call_string("testJournal");
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      lines.push_back(text.substr(start, end - start));
    return lines;
  }

  std::string object_model() { return call_string("testObjectModel"); }

  int discover(const std::string& name, int class_handle) {
    jstring n = env_->NewStringUTF(name.c_str());
    const jmethodID m =
        env_->GetStaticMethodID(cls_, "testDiscoverObject", "(Ljava/lang/String;I)I");
    const int r = env_->CallStaticIntMethod(cls_, m, n, class_handle);
    env_->DeleteLocalRef(n);
    return r;
  }

  int receive_integers(int object, int attribute, const std::vector<std::int32_t>& v,
                       double time) {
    jintArray a = env_->NewIntArray(static_cast<jsize>(v.size()));
    env_->SetIntArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
    return receive("testReceiveIntegers", "(II[ID)I", object, attribute, a, time);
  }

  int receive_floats(int object, int attribute, const std::vector<float>& v, double time) {
    jfloatArray a = env_->NewFloatArray(static_cast<jsize>(v.size()));
    env_->SetFloatArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
    return receive("testReceiveFloats", "(II[FD)I", object, attribute, a, time);
  }

  int receive_doubles(int object, int attribute, const std::vector<double>& v, double time) {
    jdoubleArray a = env_->NewDoubleArray(static_cast<jsize>(v.size()));
    env_->SetDoubleArrayRegion(a, 0, static_cast<jsize>(v.size()), v.data());
    return receive("testReceiveDoubles", "(II[DD)I", object, attribute, a, time);
  }

  int receive_characters(int object, int attribute, const std::string& v, double time) {
    jstring s = env_->NewStringUTF(v.c_str());
    return receive("testReceiveCharacters", "(IILjava/lang/String;D)I", object, attribute, s,
                   time);
  }

  // Null pointers make the ambassador give null texts.
  void set_error_texts(const char* error, const char* detail) {
    jstring e = error != nullptr ? env_->NewStringUTF(error) : nullptr;
    jstring d = detail != nullptr ? env_->NewStringUTF(detail) : nullptr;
    const jmethodID m = env_->GetStaticMethodID(cls_, "testSetErrorTexts",
                                                "(Ljava/lang/String;Ljava/lang/String;)V");
    env_->CallStaticVoidMethod(cls_, m, e, d);
    if (e != nullptr) env_->DeleteLocalRef(e);
    if (d != nullptr) env_->DeleteLocalRef(d);
  }

 private:
  std::string call_string(const char* name) {
    const jmethodID m = env_->GetStaticMethodID(cls_, name, "()Ljava/lang/String;");
    auto s = static_cast<jstring>(env_->CallStaticObjectMethod(cls_, m));
    const char* chars = env_->GetStringUTFChars(s, nullptr);
    std::string text(chars);
    env_->ReleaseStringUTFChars(s, chars);
    env_->DeleteLocalRef(s);
    return text;
  }

  int receive(const char* name, const char* signature, int object, int attribute, jobject values,
              double time) {
    const jmethodID m = env_->GetStaticMethodID(cls_, name, signature);
    const int r = env_->CallStaticIntMethod(cls_, m, object, attribute, values, time);
    env_->DeleteLocalRef(values);
    return r;
  }

  JNIEnv* env_;
  jclass cls_;
};

}  // namespace tendra::test::jvm
