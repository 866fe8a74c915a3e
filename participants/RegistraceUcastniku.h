#pragma once

// Registers the forms of a tour's participants with Formulare.
void RegistrujUcastniky();
