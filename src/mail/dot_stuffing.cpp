#include "mail/dot_stuffing.h"

namespace kri {

void DotStuff(KRIString& text) {
    if (text.StartsWith(".")) text.Insert(0, '.');
    text.ReplaceAll("\r\n.", "\r\n..");
}

void UndoDotStuffLine(KRIString& line) {
    if (line.StartsWith(".")) line.RemoveFirst(1);
}

}  // namespace kri
