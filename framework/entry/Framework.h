// What a process does once before it runs the framework: the client, the tests and the benchmarks.
#pragma once

// Registers every component type the framework lets content author (and scripts make by name), and
// installs what the lower layers reach up through: the Lua exports of every subsystem for the Lua host,
// the archive extractor for the settings, the loader-type switch. Registering again is harmless.
void RegisterFrameworkComponents();
