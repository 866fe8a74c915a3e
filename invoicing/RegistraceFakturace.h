#pragma once

// Registers the invoicing forms with Formulare (called once from main).
void RegistrujFakturaci();
