// The DOS services the program relies on, over host files. The program
// builds DOS names (drive letters, backslashes, upper case, 8.3 names); this
// layer maps each drive onto a host directory and looks names up without
// regard to case. A name can never leave its drive's host directory.
//
// One header per concern; this one brings them all in.
#pragma once

#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "platform/dos/host_paths.h"
#include "platform/dos/listing.h"
#include "platform/dos/names.h"
#include "platform/dos/text.h"
#include "platform/utility_files.h"
