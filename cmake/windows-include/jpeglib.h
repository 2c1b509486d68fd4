/* Stands in front of libjpeg's own jpeglib.h in the Windows build.

   JUCE includes <jpeglib.h> inside a namespace of its own and then names that
   namespace's `boolean`. libjpeg's Windows jconfig.h declares `boolean` only
   when <rpcndr.h> has not declared one already, and by then <windows.h> has
   pulled it in, so the namespace would lack it. Declaring the very type both
   use (unsigned char) here keeps the library's ABI and JUCE's lookup happy. */
#if defined(__RPCNDR_H__)
typedef unsigned char boolean;
#endif

#include_next <jpeglib.h>
