# The version of the package (and of the programs' --version): the project's own for a release,
# a build of the commit tagged v${PROJECT_VERSION}, and for a build without git (a tarball);
# otherwise the project's with the commit, ${PROJECT_VERSION}+gitN.HASH, N the number of commits
# to it, so that in Debian's order every later commit sorts higher and its package installs over
# the one before. KORVELL_PACKAGE_DATE is the commit's date (the release's without git), in the
# form of a Debian changelog.
set(KORVELL_PACKAGE_VERSION ${PROJECT_VERSION})
set(KORVELL_PACKAGE_DATE "Tue, 22 Dec 2026 12:00:00 +0000")
find_package(Git QUIET)
# Only this tree's own git: a tarball unpacked inside another checkout is still a tarball.
if(GIT_FOUND AND EXISTS ${CMAKE_SOURCE_DIR}/.git)
  macro(korvell_git variable)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} ${ARGN}
                    OUTPUT_VARIABLE ${variable} OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE git_failed)
  endmacro()
  korvell_git(commit_hash rev-parse --short=7 HEAD)
  if(NOT git_failed)
    korvell_git(commit_count rev-list --count HEAD)
    korvell_git(commit_tags tag --points-at HEAD)
    korvell_git(KORVELL_PACKAGE_DATE log -1 --format=%cD HEAD)
    string(REPLACE "\n" ";" commit_tags "${commit_tags}")
    if(NOT "v${PROJECT_VERSION}" IN_LIST commit_tags)
      set(KORVELL_PACKAGE_VERSION ${PROJECT_VERSION}+git${commit_count}.${commit_hash})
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
message(STATUS "The package's version: ${KORVELL_PACKAGE_VERSION}")
