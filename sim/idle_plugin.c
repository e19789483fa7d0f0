/* A DLL with the mod record, of version MOD_INFO_VERSION, and an Init that writes nothing, and
   no version resource: a plug-in vessa-sim.exe must not vouch for. With version 5 the mod
   loader takes it and the game stops at the costume load site it left unpatched; with any
   other version the mod loader refuses it. */
__declspec(dllexport) const unsigned KorvModInfo[10] = {MOD_INFO_VERSION};

__declspec(dllexport) void Init(const char* folderPath) {
    (void)folderPath;
}
