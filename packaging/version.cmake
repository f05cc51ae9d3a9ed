# The version of the package (and of the programs' --version and the manual pages): the project's
# own for a release, a build of the commit tagged v${PROJECT_VERSION}; otherwise the project's with
# the commit's time and name, ${PROJECT_VERSION}+gitYYYYMMDD.HHMMSS.HASH (UTC), so that in Debian's
# order every later commit sorts higher and its package installs over the one before. Git sets a
# commit's time when it is made, merged, rebased or picked, so a commit is later than those it
# follows, to the second (commits of one second, as a rebase makes them, sort by name); two
# branches sort by the time of their last commits. The time and name come from git in a clone (a shallow one too: they need no history),
# and from packaging/archive-version in a tree made by `git archive`, which writes them there; both
# give one commit the same version. A tree with neither says so: ${PROJECT_VERSION}+0.unknown,
# which sorts below every snapshot and above the release.
#   KORVELL_PACKAGE_VERSION   the version
#   KORVELL_SOURCE_EPOCH      the commit's time in seconds (the release's for a tree with neither)
#   KORVELL_PACKAGE_DATE      that time as a Debian changelog writes it
#   KORVELL_MANUAL_DATE       its month, as the manual pages' headers name it
set(KORVELL_SOURCE_EPOCH 1797940800) # the release, 22 December 2026
set(commit_hash "")
set(commit_refs "")
set(release_tag v${PROJECT_VERSION})
set(is_release OFF)

find_package(Git QUIET)
# Only this tree's own git: a tarball unpacked inside another checkout is still a tarball.
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  macro(korvell_git variable)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} ${ARGN}
                    OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE git_failed)
  endmacro()
  korvell_git(commit_hash log -1 --format=%H HEAD)
  if(git_failed)
    set(commit_hash "")
  else()
    korvell_git(KORVELL_SOURCE_EPOCH log -1 --format=%ct HEAD)
    korvell_git(commit_tags tag --points-at HEAD)
    string(REPLACE "\n" ";" commit_tags "${commit_tags}")
    if(release_tag IN_LIST commit_tags)
      set(is_release ON)
    endif()
    korvell_git(shallow rev-parse --is-shallow-repository)
    if(shallow STREQUAL "true")
      message(STATUS "A shallow clone: the version is read from its last commit, which is enough")
    endif()
    # A commit made (or checked out) reconfigures the next build, which then carries its version.
    korvell_git(head_file rev-parse --path-format=absolute --git-path HEAD)
    korvell_git(branch symbolic-ref -q HEAD)
    set(ref_file "")
    if(branch)
      korvell_git(ref_file rev-parse --path-format=absolute --git-path ${branch})
    endif()
    korvell_git(packed_refs rev-parse --path-format=absolute --git-path packed-refs)
    foreach(file ${head_file} ${ref_file} ${packed_refs})
      if(EXISTS ${file})
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      endif()
    endforeach()
  endif()
endif()

if(NOT commit_hash)
  # A tree from `git archive`: the commit's lines, each "NAME VALUE", unless git left the file as
  # it is in the tree (the $Format placeholders: a copy of a tree, not an archive).
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/archive-version archive_lines REGEX "^[a-z]+ ")
  foreach(line IN LISTS archive_lines)
    if(NOT line MATCHES "\\$Format:")
      string(REGEX REPLACE "^([a-z]+) (.*)$" "\\1" name "${line}")
      string(REGEX REPLACE "^([a-z]+) (.*)$" "\\2" value "${line}")
      set(archive_${name} "${value}")
    endif()
  endforeach()
  if(archive_commit MATCHES "^[0-9a-f]+$" AND archive_time MATCHES "^[0-9]+$")
    set(commit_hash ${archive_commit})
    set(KORVELL_SOURCE_EPOCH ${archive_time})
    # The names of the refs at the commit, "HEAD -> main, tag: v1.0.0".
    string(REPLACE ", " ";" archive_refs "${archive_refs}")
    if("tag: ${release_tag}" IN_LIST archive_refs)
      set(is_release ON)
    endif()
  endif()
endif()

# The commit's time in the forms wanted: CMake writes a time given as SOURCE_DATE_EPOCH.
set(outer_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${KORVELL_SOURCE_EPOCH})
string(TIMESTAMP commit_stamp "%Y%m%d.%H%M%S" UTC)
string(TIMESTAMP KORVELL_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KORVELL_MANUAL_DATE "%B %Y" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${outer_epoch}")

if(is_release)
  set(KORVELL_PACKAGE_VERSION ${PROJECT_VERSION})
elseif(commit_hash)
  string(SUBSTRING ${commit_hash} 0 7 commit_hash)
  set(KORVELL_PACKAGE_VERSION ${PROJECT_VERSION}+git${commit_stamp}.${commit_hash})
else()
  set(KORVELL_PACKAGE_VERSION ${PROJECT_VERSION}+0.unknown)
  message(WARNING "This tree has neither git nor the commit that `git archive` writes in "
                  "packaging/archive-version: its version is ${KORVELL_PACKAGE_VERSION}")
endif()
message(STATUS "The package's version: ${KORVELL_PACKAGE_VERSION}")
