# The values by which hosts and the operating system know the plug-in.
# Every format module is built from these; change them nowhere else.
set(FERROWEN_PRODUCT_NAME        "Ferrowen Reverse Effect")
set(FERROWEN_DESCRIPTION         "Ferrowen Reverse Effect")
set(FERROWEN_COMPANY_NAME        "Marrowgate")
set(FERROWEN_COMPANY_WEBSITE     "www.marrowgate.audio")
set(FERROWEN_COMPANY_EMAIL       "support@marrowgate.audio")
set(FERROWEN_COMPANY_COPYRIGHT   "Copyright (c) 2026 Marrowgate. All rights reserved.")
set(FERROWEN_MANUFACTURER_CODE   "Mgat")
set(FERROWEN_PLUGIN_CODE         "Frwn")
set(FERROWEN_VERSION             "1.4.0")
set(FERROWEN_VST3_CATEGORIES     "Fx")
set(FERROWEN_AAX_IDENTIFIER      "com.Marrowgate.FerrowenReverseEffect")
# JUCE's AAX_CATEGORY takes category names and turns each into its bit; a number
# given here would be passed through unchecked. This name is the category 0x2000.
set(FERROWEN_AAX_CATEGORY        "ePlugInCategory_Effect")
set(FERROWEN_BUNDLE_ID           "com.Marrowgate.FerrowenReverseEffect")
