/* A DLL with the mod record but no Init: a mod folder whose DLL vessa-sim.exe must refuse,
   naming the export that is missing. */
__declspec(dllexport) const unsigned KorvModInfo[10] = {5};
