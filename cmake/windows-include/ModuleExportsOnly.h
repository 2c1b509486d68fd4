/* Force-included into the C++ sources of the Windows VST3 module.

   The module-definition file (builds/windows/ModuleExports.def.in) is the one
   place that says what the DLL exports. The VST3 SDK marks the functions it
   declares for export itself (SMTG_EXPORT_SYMBOL is dllexport on Windows), and
   a dllexport mark would export a function under whatever name it is compiled
   with, a renamed JUCE GetPluginFactory included. So the SDK's platform header
   is read first here and the mark emptied; its include guard keeps it so. */
#pragma once

#include <pluginterfaces/base/fplatform.h>

#undef SMTG_EXPORT_SYMBOL
#define SMTG_EXPORT_SYMBOL
