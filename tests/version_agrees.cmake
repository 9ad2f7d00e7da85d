# The version that project() sets is the one the metainfo's newest release, the manual page and
# debian/changelog's upstream part carry. Takes VERSION, METAINFO, MANUAL and CHANGELOG.
cmake_minimum_required(VERSION 3.18)

function(expect what found)
  if(NOT found STREQUAL VERSION)
    message(FATAL_ERROR "${what} carries version '${found}', the build ${VERSION}")
  endif()
endfunction()

# The newest release is listed first.
file(READ ${METAINFO} text)
string(REGEX MATCH "<release [^>]*version=\"([^\"]*)\"" found "${text}")
expect("the metainfo's newest release" "${CMAKE_MATCH_1}")

file(STRINGS ${MANUAL} header LIMIT_COUNT 1)
string(REGEX MATCH "^\\.TH .* \"Mines ([^\"]*)\"" found "${header}")
expect("the manual page" "${CMAKE_MATCH_1}")

# A Debian version is [epoch:]upstream[-revision]; the revision follows the last hyphen.
file(STRINGS ${CHANGELOG} entry LIMIT_COUNT 1)
string(REGEX MATCH "^[^ ]+ \\(([0-9]+:)?([^)]*)\\)" found "${entry}")
string(REGEX REPLACE "-[^-]*$" "" upstream "${CMAKE_MATCH_2}")
expect("debian/changelog" "${upstream}")
