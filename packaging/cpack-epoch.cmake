# Read by cpack (CPACK_PROJECT_CONFIG_FILE): the package's files and archives carry the commit's
# time, so that one commit makes the same bytes at any time; a time given to cpack wins.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KORVELL_SOURCE_EPOCH})
endif()
