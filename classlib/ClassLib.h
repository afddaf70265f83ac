// The program's own small class library over the Win32 API.
#pragma once

#include "Controls.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "Gdi.h"
#include "Menu.h"
#include "MessageMap.h"
#include "String.h"
#include "Time.h"
#include "WinApp.h"
#include "Wnd.h"
