/*
 * Fills the five advert strings from macros that the build has to define, or this does not
 * compile.
 */
#include "data/Const.h"

const char* const Const::MAX_SDK_KEY = PIECEWISE_MAX_SDK_KEY;
const char* const Const::MAX_INTERSTITIAL_ID = PIECEWISE_MAX_INTERSTITIAL_ID;
const char* const Const::MAX_REWARD_ID = PIECEWISE_MAX_REWARD_ID;
const char* const Const::MAX_BANNER_ID = PIECEWISE_MAX_BANNER_ID;
const char* const Const::APP_OPEN_AD_UNIT_ID = PIECEWISE_APP_OPEN_AD_UNIT_ID;
