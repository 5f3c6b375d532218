// The DOS services the program relies on, over host files. The program
// builds DOS names (drive letters, backslashes, upper case, 8.3 names); this
// layer maps each drive onto a host directory and looks names up without
// regard to case. A name can never leave its drive's host directory.
//
// One header per concern; this one brings them all in.
#pragma once

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_host_paths.h"
#include "platform/dos_listing.h"
#include "platform/dos_names.h"
#include "platform/dos_text.h"
#include "platform/utility_files.h"
