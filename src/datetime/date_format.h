// Date templates for KRIDate::Format: ordinary text in which tokens stand, each a token
// name between two SOH bytes (0x01), as "\x01" "hh" "\x01". Names are case-sensitive;
// text outside tokens, a lone SOH too, is copied as it is. The tokens, replaced in this
// order, every occurrence of one before the next:
//
//   h  0h  hh     hour on the 12-hour clock (12 for 0 and 12), the same in two digits,
//                 the hour 0..23 in two digits
//   m  0m  s  0s  minute and second, plain and in two digits
//   AMPM          "AM" for hours 0..11, "PM" for 12..23
//   MN  AMN       month name in full and in three letters
//   M  0M  D  0D  month and day of the month, plain and in two digits
//   YYYY  YY      year in decimal, year modulo 100 in two digits
//   DW  ADW  #DW  weekday name in full and in three letters, weekday number 1 (Sunday)..7
//   DY  0DY       day of the year, plain and in three digits
//   WY  0WY       week of the year, plain and in two digits
//   JD            the day number of the date as given, before any move to another zone
//   GMTo          the GMT offset text (gmt_offset.h)
//
// Thread rules: constant texts; safe from any thread.
#pragma once

namespace kri {

// 14:03:09
inline constexpr char TimeTemplate[] =
    "\x01"
    "hh"
    "\x01"
    ":"
    "\x01"
    "0m"
    "\x01"
    ":"
    "\x01"
    "0s"
    "\x01";
// 7/05/2001
inline constexpr char DateTemplate[] =
    "\x01"
    "M"
    "\x01"
    "/"
    "\x01"
    "0D"
    "\x01"
    "/"
    "\x01"
    "YYYY"
    "\x01";
// Thu, 05 Jul 2001 14:03:09 -0500, the Date header of a mail message.
inline constexpr char MailDateTemplate[] =
    "\x01" "ADW" "\x01" ", " "\x01" "0D" "\x01" " " "\x01" "AMN" "\x01" " " "\x01" "YYYY" "\x01" " "
    "\x01" "hh" "\x01" ":" "\x01" "0m" "\x01" ":" "\x01" "0s" "\x01" " " "\x01" "GMTo" "\x01";

}  // namespace kri
