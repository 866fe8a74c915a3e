#pragma once

// Registers the forms of the customers and partners with Formulare.
void RegistrujZakazniky();
