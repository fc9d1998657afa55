/*
 * Makes this program from fill::party_details::kRecipe by means of FILL_PROGRAM.
 */
#include "recipes/party_details/party_details.h"
#include "runtime/program_main.h"

FILL_PROGRAM(fill::party_details::kRecipe)
