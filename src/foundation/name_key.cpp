#include "foundation/name_key.h"

KRINameKey::KRINameKey() : hash_(KRIString().Hash()) {}

KRINameKey::KRINameKey(const KRIString& name, bool caseless)
    : name_(name), hash_(caseless ? name.HashCaseless() : name.Hash()) {}

KRINameKey::KRINameKey(const char* name, bool caseless) : KRINameKey(KRIString(name), caseless) {}
