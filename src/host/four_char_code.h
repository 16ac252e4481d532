// Four-character codes: the selectors, service codes, result codes and type codes that
// cross the host boundary. Each is a 32-bit number whose bytes, most significant first,
// are four ASCII letters ('MIni' is 0x4D496E69). Codes are compared as numbers.
//
// Thread rules: constants only.
#pragma once

#include <cstdint>

namespace kri {

constexpr std::uint32_t FourCharCode(const char (&text)[5]) {
    return (std::uint32_t(std::uint8_t(text[0])) << 24) |
           (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}

namespace code {
// Events: the selector of a request.
inline constexpr std::uint32_t kInitialize = FourCharCode("MIni");
inline constexpr std::uint32_t kTag = FourCharCode("MTag");
inline constexpr std::uint32_t kAction = FourCharCode("MAct");
inline constexpr std::uint32_t kGetPreferencesPage = FourCharCode("MGPr");
inline constexpr std::uint32_t kSetPreferencesPage = FourCharCode("MSPr");
inline constexpr std::uint32_t kTerminate = FourCharCode("MTrm");

// Results.
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kBufferTooSmall = FourCharCode("MBtS");
inline constexpr std::uint32_t kUnknownError = FourCharCode("MUnk");
inline constexpr std::uint32_t kUnknownSelector = FourCharCode("MUnF");
inline constexpr std::uint32_t kMissingRequiredParameter = FourCharCode("MMRP");
inline constexpr std::uint32_t kInvalidParameterValue = FourCharCode("MIPV");
inline constexpr std::uint32_t kInvalidMode = FourCharCode("MIMd");
inline constexpr std::uint32_t kNotFound = FourCharCode("MNtF");

// Services on the server callback.
inline constexpr std::uint32_t kWriteOutput = FourCharCode("MWtS");
inline constexpr std::uint32_t kWriteLog = FourCharCode("MWtL");
inline constexpr std::uint32_t kLogEntryError = FourCharCode("MLgE");
inline constexpr std::uint32_t kReportError = FourCharCode("MSEI");
inline constexpr std::uint32_t kRegisterModuleName = FourCharCode("MRMN");
inline constexpr std::uint32_t kRegisterModuleVersion = FourCharCode("MRMV");
inline constexpr std::uint32_t kRegisterModuleAuthor = FourCharCode("MRMA");
inline constexpr std::uint32_t kRegisterVersionTracker = FourCharCode("MRVt");
inline constexpr std::uint32_t kRegisterTag = FourCharCode("MRfT");
inline constexpr std::uint32_t kRegisterAction = FourCharCode("MRfA");
inline constexpr std::uint32_t kGetTagName = FourCharCode("MTag");
inline constexpr std::uint32_t kGetTagParameter = FourCharCode("MTPm");
inline constexpr std::uint32_t kGetTagBody = FourCharCode("MTBd");
inline constexpr std::uint32_t kGetActionName = FourCharCode("MAct");
inline constexpr std::uint32_t kGetPathArgument = FourCharCode("MPAr");
inline constexpr std::uint32_t kGetPathArgumentAt = FourCharCode("MPAI");
inline constexpr std::uint32_t kGetPostArgument = FourCharCode("MFAr");
inline constexpr std::uint32_t kGetPostArgumentAt = FourCharCode("MFAI");
inline constexpr std::uint32_t kGetCgiVariable = FourCharCode("MCGI");
inline constexpr std::uint32_t kSetResponseStatus = FourCharCode("MHRS");
inline constexpr std::uint32_t kSetRedirect = FourCharCode("MHRU");
inline constexpr std::uint32_t kGetVirtualHost = FourCharCode("MVrH");
inline constexpr std::uint32_t kGetModuleFolder = FourCharCode("MUPF");
inline constexpr std::uint32_t kResolveDataFolder = FourCharCode("MRDF");
inline constexpr std::uint32_t kResolvePagePath = FourCharCode("MRCP");
inline constexpr std::uint32_t kGetPreference = FourCharCode("MGPr");
inline constexpr std::uint32_t kSetPreference = FourCharCode("MSPr");
inline constexpr std::uint32_t kRemovePreference = FourCharCode("MRPr");

// Services on the database callback.
inline constexpr std::uint32_t kDatabaseStart = FourCharCode("MIni");
inline constexpr std::uint32_t kDatabaseEnd = FourCharCode("MTrm");
inline constexpr std::uint32_t kDatabaseOpen = FourCharCode("MDOp");
inline constexpr std::uint32_t kDatabaseClose = FourCharCode("MDCl");
inline constexpr std::uint32_t kFieldAdd = FourCharCode("MFAd");
inline constexpr std::uint32_t kFieldCount = FourCharCode("MFCt");
inline constexpr std::uint32_t kRecordCreate = FourCharCode("MRCr");
inline constexpr std::uint32_t kRecordAdd = FourCharCode("MRAd");
inline constexpr std::uint32_t kRecordUpdate = FourCharCode("MRUp");
inline constexpr std::uint32_t kRecordDelete = FourCharCode("MRDl");
inline constexpr std::uint32_t kFieldSetValue = FourCharCode("MFSV");
inline constexpr std::uint32_t kFieldGetValue = FourCharCode("MFGV");
inline constexpr std::uint32_t kSelectRecords = FourCharCode("MSEc");
inline constexpr std::uint32_t kSelectionCount = FourCharCode("MSRC");
inline constexpr std::uint32_t kMoveFirst = FourCharCode("MMFR");
inline constexpr std::uint32_t kMoveNext = FourCharCode("MMNR");
inline constexpr std::uint32_t kMoveToRecord = FourCharCode("MMTR");
inline constexpr std::uint32_t kMoveBy = FourCharCode("MMJp");

// Database access modes and field value types.
inline constexpr std::uint32_t kAccessShared = 2;
inline constexpr std::uint32_t kAccessExclusive = 3;
inline constexpr std::uint32_t kTypeText = 0x20000000;
inline constexpr std::uint32_t kTypeUnsigned = 0x30000000;
inline constexpr std::uint32_t kTypeSigned = 0x40000000;
}  // namespace code

// The text form of a code, for logs and test output ("MIni").
inline void FourCharText(std::uint32_t value, char out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = char((value >> (24 - 8 * i)) & 0xFF);
    out[4] = '\0';
}

}  // namespace kri
