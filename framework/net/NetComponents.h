// The network's component types, for templates and for AddComponent by name (scripts add an HttpWorker
// to an object of their own to run one request).
#pragma once

void RegisterNetComponents();
