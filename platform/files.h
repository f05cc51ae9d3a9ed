// The file service of the game folder: its lookups (file_lookup.h), whole files
// (whole_files.h) and record files (record_files.h).
#pragma once

#include "platform/file_lookup.h"
#include "platform/record_files.h"
#include "platform/whole_files.h"
