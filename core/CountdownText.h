// Texts of the work countdown and of the rest count: byte strings in the ANSI code page 936
// (GBK).
#pragma once

#include <cstddef>
#include <string>

// "hh:mm:ss"; hours count on past 24.
std::string FormatCountdown(int nSeconds);

// "hh时mm分ss秒"; hours are not folded into days either.
std::string FormatElapsed(int nSeconds);

// The title alone for an empty countdown, else title + " \n休息时间倒计时[" + countdown + "]".
std::string ComposeTitle(const std::string& strTitle, const std::string& strCountdown);

// The longest prefix of a GBK text that fits, with its NUL, into a field of nFieldBytes,
// cut between characters (a lead byte 0x81..0xFE always takes its trail byte along).
std::string FitToField(const std::string& strText, std::size_t nFieldBytes);
