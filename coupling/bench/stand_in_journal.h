// Benchmark helper: the stand-in library keeps its journal lines in memory,
// so a long benchmark empties them between runs.
#pragma once

#include <jni.h>

#include "coupling/hla_bridge_jni.h"

namespace tendra::bench {

// The stand-in's journal, emptied.
inline void clear_journal() {
  JNIEnv* env = hla_bridge_env();
  jclass cls = env->FindClass("quenbar/HLAAmbassador");
  const jmethodID m = env->GetStaticMethodID(cls, "testJournal", "()Ljava/lang/String;");
  jobject text = env->CallStaticObjectMethod(cls, m);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(cls);
}

// With false the stand-in's update lines leave out the values, so that a
// send costs what the federate does, not the journal's formatting.
inline void journal_values(bool on) {
  JNIEnv* env = hla_bridge_env();
  jclass cls = env->FindClass("quenbar/HLAAmbassador");
  const jmethodID m = env->GetStaticMethodID(cls, "testJournalValues", "(Z)V");
  env->CallStaticVoidMethod(cls, m, on ? JNI_TRUE : JNI_FALSE);
  env->DeleteLocalRef(cls);
}

}  // namespace tendra::bench
