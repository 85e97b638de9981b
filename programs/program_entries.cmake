# Writes the program table's C++ from programs/programs.list: program_entries.h declares
# NAME_main for every program, program_entries.cpp defines them and program_list.
set(out ${PROJECT_BINARY_DIR}/generated/programs)
file(MAKE_DIRECTORY ${out})
set(declarations "")
set(headers "")
set(definitions "")
set(rows "")
foreach(name ${FISTLAB_PROGRAMS})
  string(TOUPPER ${name} key)
  string(REPLACE " " ";" devices "${FISTLAB_PROGRAM_${key}_SOUND}")
  set(sound "")
  foreach(device ${devices})
    string(APPEND sound ".${device} = true, ")
  endforeach()
  string(REGEX REPLACE ", $" "" sound "${sound}")
  set(family "${FISTLAB_PROGRAM_${key}_FAMILY}")
  string(SUBSTRING "${family}" 0 1 first)
  string(TOUPPER "${first}" first)
  string(SUBSTRING "${family}" 1 -1 rest)
  set(form "std::nullopt")
  if(NOT FISTLAB_PROGRAM_${key}_FORM STREQUAL "none")
    set(form_name "${FISTLAB_PROGRAM_${key}_FORM}")
    string(SUBSTRING "${form_name}" 0 1 form_first)
    string(TOUPPER "${form_first}" form_first)
    string(SUBSTRING "${form_name}" 1 -1 form_rest)
    set(form "morse::CodeForm::${form_first}${form_rest}")
  endif()
  string(APPEND declarations "void ${name}_main(console::Console& console);\n")
  list(APPEND headers ${FISTLAB_PROGRAM_${key}_HEADER})
  string(APPEND definitions "void ${name}_main(console::Console& console) { ${FISTLAB_PROGRAM_${key}_ENTRY}; }\n")
  string(APPEND rows "    {\"${name}\", \"${FISTLAB_PROGRAM_${key}_TITLE}\", \"${FISTLAB_PROGRAM_${key}_SUMMARY}\", ${name}_main,\n"
                     "     Family::${first}${rest}, ${form}, {${sound}}},\n")
endforeach()
list(REMOVE_DUPLICATES headers)
list(SORT headers)
set(includes "")
foreach(header ${headers})
  string(APPEND includes "#include \"${header}\"\n")
endforeach()
list(LENGTH FISTLAB_PROGRAMS FISTLAB_PROGRAM_COUNT)
file(CONFIGURE OUTPUT ${out}/program_entries.h CONTENT "// Made at build time from programs/programs.list.
#pragma once

#include <array>

#include \"programs/program_table.h\"

namespace programs {

${declarations}
inline constexpr std::size_t program_count = ${FISTLAB_PROGRAM_COUNT};
extern const std::array<ProgramEntry, program_count> program_list;

}  // namespace programs
")
file(CONFIGURE OUTPUT ${out}/program_entries.cpp CONTENT "// Made at build time from programs/programs.list.
#include \"programs/program_entries.h\"

${includes}
namespace programs {

${definitions}
const std::array<ProgramEntry, program_count> program_list{{
${rows}}};

}  // namespace programs
")
