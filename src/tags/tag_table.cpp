#include "tags/tag_table.h"

namespace kri {
namespace {

const TagRecord kTags[] = {
    {KRINameKey(), nullptr},
};

}  // namespace

const TagRecord* TagTable() { return kTags; }

}  // namespace kri
